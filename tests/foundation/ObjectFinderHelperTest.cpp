/*
 * Exercises a lookup that can reach a component by path, tag, type or direct reference, and checks
 * what it returns and what it logs. The fixture builds a small tree in a live engine: a tagged
 * child with the wanted component, a bare sibling without it, and a separate object that does the
 * asking. A failed lookup returns null and logs one line, whose context is the object that lacked
 * the component or, if no object was found, the asker. An invalid method throws instead and logs
 * nothing.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "foundation/ObjectFinderHelper.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;
using zorvik::testing::LogCapture;
using Method = ObjectFinderHelper::Method;

namespace {
class Beacon : public Behaviour {
    ZV_COMPONENT(Beacon)
};
// This type is never added to an object; it serves to ask for a type other than the one the finder
// names.
class Lamp : public Behaviour {
    ZV_COMPONENT(Lamp)
};

class ObjectFinderHelperTest : public ::testing::Test {
protected:
    // The engine member is declared before the others, so it already exists when this body creates
    // objects, and the log capture ends before the engine does.
    ObjectFinderHelperTest() {
        GameObject& root = GameObject::Create("Root");
        GameObject& child = GameObject::Create("Child", &root.transform());
        beacon = &child.AddComponent<Beacon>();
        child.SetTag("Signal");
        bare = &GameObject::Create("Bare", &root.transform());
        asker = &GameObject::Create("Asker");
    }
    ObjectFinderHelper Finder(Method method, std::string path = {}, std::string tag = {}) {
        // A constructor template cannot be given its type argument explicitly, so the type travels
        // as an empty type_identity value.
        return ObjectFinderHelper(std::type_identity<Beacon>{}, std::move(path), std::move(tag), method);
    }

    Engine engine;
    LogCapture log;
    Beacon* beacon = nullptr;
    GameObject* bare = nullptr;
    GameObject* asker = nullptr;
};
}  // namespace

TEST_F(ObjectFinderHelperTest, ConstructorNamesTheTypeAndItsModule) {
    ObjectFinderHelper finder = Finder(Method::ByTag, "a/b", "T");
    EXPECT_EQ(finder.chosenMethod, Method::ByTag);
    EXPECT_EQ(finder.path, "a/b");
    EXPECT_EQ(finder.tag, "T");
    EXPECT_EQ(finder.typeString, "Beacon");
    EXPECT_EQ(finder.assembly, "zorvik");
    EXPECT_EQ(ObjectFinderHelper().chosenMethod, Method::ByType);
}

// Each finder fills in just the field its own method needs, so a lookup that consulted another
// field would miss. Success must leave the log empty.
TEST_F(ObjectFinderHelperTest, FindsByEachMethod) {
    EXPECT_EQ(Finder(Method::ByPath, "Root/Child").Lookup<Beacon>(asker), beacon);
    EXPECT_EQ(Finder(Method::ByTag, {}, "Signal").Lookup<Beacon>(asker), beacon);
    EXPECT_EQ(Finder(Method::ByType).Lookup<Beacon>(asker), beacon);
    ObjectFinderHelper byRef = Finder(Method::ByReference);
    byRef.reference = &beacon->gameObject();
    EXPECT_EQ(byRef.Lookup<Beacon>(asker), beacon);
    EXPECT_TRUE(log.lines.empty());
}

// The path does resolve here, so the context is the object that was found, which leads the reader
// of the log to the place lacking the component.
TEST_F(ObjectFinderHelperTest, MissingComponentIsLoggedWithTheObjectAsContext) {
    EXPECT_EQ(Finder(Method::ByPath, "Root/Bare").Lookup<Beacon>(asker), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines[0].message, "Cannot find component Beacon on Bare");
    EXPECT_EQ(log.lines[0].context, bare);
}

TEST_F(ObjectFinderHelperTest, MissesAreLoggedWithTheAskerAsContext) {
    struct Case {
        ObjectFinderHelper finder;
        const char* message;
    };
    ObjectFinderHelper otherModule = Finder(Method::ByType);
    // The type name is still right but the module is not, and the lookup must miss: both have to
    // match. The message names the type alone.
    otherModule.assembly = "Assembly-CSharp";
    ObjectFinderHelper unknownType = Finder(Method::ByType);
    unknownType.typeString = "Nothing";
    const Case cases[] = {
        {Finder(Method::ByPath, "Root/Nowhere"), "Cannot find object on path Root/Nowhere"},
        {Finder(Method::ByTag, {}, "Ghost"), "Cannot find object by tag Ghost"},
        {unknownType, "Cannot find object of type Nothing"},
        {otherModule, "Cannot find object of type Beacon"},
    };
    for (const Case& c : cases) {
        // Clearing keeps the count below to this case's own line.
        log.lines.clear();
        EXPECT_EQ(c.finder.Lookup<Beacon>(asker), nullptr) << c.message;
        ASSERT_EQ(log.lines.size(), 1u) << c.message;
        EXPECT_EQ(log.lines[0].message, c.message);
        EXPECT_EQ(log.lines[0].context, asker);
    }
}

// The finder locates a Beacon, but the caller asks for a Lamp. The mismatch gives a silent null,
// not an error line, so callers must check the result.
TEST_F(ObjectFinderHelperTest, ByTypeAnswersNullForAnotherComponentType) {
    EXPECT_EQ(Finder(Method::ByType).Lookup<Lamp>(asker), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ObjectFinderHelperTest, UnsetReferenceIsAMiss) {
    EXPECT_EQ(Finder(Method::ByReference).Lookup<Beacon>(asker), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].message, "Cannot find component Beacon on null");
}

// Path and tag would both find the beacon, so falling back to some other method would show up as a
// missing exception.
TEST_F(ObjectFinderHelperTest, OtherMethodValuesAreOutOfRange) {
    for (std::int32_t value : {0, 3, 5, 6, 7, 9, 12, 16, -1}) {
        ObjectFinderHelper finder = Finder(static_cast<Method>(value), "Root/Child", "Signal");
        EXPECT_THROW(finder.Lookup<Beacon>(asker), std::out_of_range) << value;
    }
    EXPECT_TRUE(log.lines.empty());
}
