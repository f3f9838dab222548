// The linked-program cache under a real (or virtual) display. Skips without a display,
// and where the driver keeps no program binaries.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/gl/ProgramCache.h"
#include "platform/runtime/GameWindow.h"
#include "support/TempFolder.h"

using namespace zorvik;
using gl::ProgramCache;
using gl::ProgramSource;

namespace {

// Kept apart from the shader bodies because a stage is given as a list of pieces. It goes first in
// each list, as GLSL wants #version ahead of any other code.
constexpr const char* kVersion = "#version 330 core\n";
// uScale here and uTint in the fragment shader both affect the output. A linker may drop uniforms
// that do not, and ExpectWorking looks both up by name.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
uniform float uScale;
void main() { gl_Position = vec4(aPos * uScale, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(
out vec4 oColor;
uniform vec4 uTint;
void main() { oColor = uTint; }
)";

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next Link reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int BinariesIn(const std::filesystem::path& folder) {
    int n = 0;
    // A folder that does not exist counts as holding none; iterating over it would throw.
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.path().extension() == ".bin";
    return n;
}

// Each test gets its own temporary cache folder and a hidden window, whose GL context the links
// need.
class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the window is opened, because opening links the scene's and the UI's
        // programs and these must go into this test's folder.
        ProgramCache::SetFolder(cache.string());
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        if (!window.Open(o, &why)) GTEST_SKIP() << "no display to render to: " << why;
        GLint formats = 0;
        // Asks the driver through the current context, so it can only follow a successful Open.
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats <= 0) GTEST_SKIP() << "this driver keeps no program binaries";
    }
    void TearDown() override {
        window.Close();
        ProgramCache::SetFolder("");
    }
    // Links `source` and checks that the program is usable: its uniforms are there.
    void ExpectWorking(unsigned program) {
        ASSERT_NE(program, 0u);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        EXPECT_EQ(ok, GL_TRUE);
        EXPECT_GE(glGetUniformLocation(program, "uScale"), 0);
        EXPECT_GE(glGetUniformLocation(program, "uTint"), 0);
        // The program is used up here; callers pass the result of Link straight in and must not
        // use it afterwards.
        glDeleteProgram(program);
    }

    test::TempFolder data;
    // Initialised from `data`, so it has to stay declared after it. The window comes later still
    // and is therefore destroyed before the folder object.
    std::filesystem::path cache = data.path() / "cache" / "programs";
    GameWindow window;
    ProgramSource source{{kVersion, kVertex}, {kVersion, kFragment}, {}};
};

// SetUp's own opening filled the empty cache. The second opening gets a fresh context and must
// find its programs there; lastOutcome speaks for the last of those links.
TEST_F(ProgramCacheTest, AWindowOpenedAgainTakesItsProgramsFromTheCache) {
    EXPECT_GE(BinariesIn(cache), 2) << "the scene's and the UI's programs were not kept";
    window.Close();
    std::string why;
    ASSERT_TRUE(window.Open(WindowOptions{540, 960, false, false, true, "Zorvik"}, &why)) << why;
    EXPECT_EQ(ProgramCache::lastOutcome(), ProgramCache::Outcome::Loaded);
}

TEST_F(ProgramCacheTest, TheSecondLinkLoadsTheFirstsBinaryAndAChangedShaderMisses) {
    std::string why;
    ExpectWorking(ProgramCache::Link(source, &why));
    EXPECT_EQ(ProgramCache::lastOutcome(), ProgramCache::Outcome::Compiled) << why;
    const std::string file = ProgramCache::FileFor(source);
    ASSERT_TRUE(std::filesystem::exists(file));
    ExpectWorking(ProgramCache::Link(source, &why));
    EXPECT_EQ(ProgramCache::lastOutcome(), ProgramCache::Outcome::Loaded);

    ProgramSource changed = source;
    // A comment changes nothing in what the shader does, yet the file name must differ: the cache
    // goes by the source text, not by its meaning.
    changed.fragment.push_back("// a changed shader\n");
    EXPECT_NE(ProgramCache::FileFor(changed), file);
    ExpectWorking(ProgramCache::Link(changed, &why));
    EXPECT_EQ(ProgramCache::lastOutcome(), ProgramCache::Outcome::Compiled);
}

// Each kind of damage must lead to a normal compile, never to a failed link or a broken program,
// and the compile must write a usable file again.
TEST_F(ProgramCacheTest, ADamagedCacheFileIsIgnoredAndReplaced) {
    std::string why;
    ExpectWorking(ProgramCache::Link(source, &why));
    const std::string file = ProgramCache::FileFor(source);
    const std::string good = ReadFile(file);
    // Makes sure the positions used below, such as byte 8 and the cut at 10, lie inside the file.
    ASSERT_GT(good.size(), 40u);
    std::string flipped = good;
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    std::string otherKey = good;
    otherKey[8] = static_cast<char>(otherKey[8] ^ 1);
    std::string longer = good + "tail";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in its header", good.substr(0, 10)},
        {"cut in the driver's bytes", good.substr(0, good.size() - 7)},
        {"a byte flipped", flipped},
        {"another program's key", otherKey},
        {"bytes beyond its length", longer},
        {"not a cache file", std::string(200, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites whatever the previous case left, so the cases do not depend on each other.
        // The first Link then has to compile and the second to load what the first wrote.
        WriteFile(file, c.bytes);
        ExpectWorking(ProgramCache::Link(source, &why));
        EXPECT_EQ(ProgramCache::lastOutcome(), ProgramCache::Outcome::Compiled);
        ExpectWorking(ProgramCache::Link(source, &why));
        EXPECT_EQ(ProgramCache::lastOutcome(), ProgramCache::Outcome::Loaded) << "the file was not replaced";
    }
}

// Only the innermost folder is removed. Its parent stays, so the plain file can be created under
// the same path.
TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheCompile) {
    // The cache folder's place is taken by a file: nothing can be kept there.
    std::filesystem::remove_all(cache);
    WriteFile(cache.string(), "a file");
    std::string why;
    // The second round matters: had anything been kept by the first, it would be reported as
    // Loaded.
    for (int i = 0; i < 2; ++i) {
        ExpectWorking(ProgramCache::Link(source, &why));
        EXPECT_EQ(ProgramCache::lastOutcome(), ProgramCache::Outcome::Compiled);
    }
}

// The vertex shader uses an undeclared name, so the compile itself fails. Link then returns 0 with
// the reason in `why`, and no file may appear under that source's name, or a later link could find
// it.
TEST_F(ProgramCacheTest, RefusedSourcesReportTheCompilersMessageAndKeepNothing) {
    ProgramSource broken{{kVersion, "void main() { undeclared = 1.0; }\n"}, {kVersion, kFragment}, {}};
    std::string why;
    EXPECT_EQ(ProgramCache::Link(broken, &why), 0u);
    EXPECT_NE(why.find("shader compile failed"), std::string::npos) << why;
    EXPECT_FALSE(std::filesystem::exists(ProgramCache::FileFor(broken)));
}

}  // namespace
