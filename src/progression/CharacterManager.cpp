/*
 * Answers lookups in the character catalogue and keeps the current character's name in storage.
 * The searches go through `chars` in order and compare names with Named, so the first match wins.
 * Category lookups build on GetCharacterCategorys, which gives an empty list for a category
 * without an entry. Awake claims the single instance and then stores the unlocks of free
 * characters, which UnlockedCount later reads back.
 */
#include "progression/CharacterManager.h"

#include <cctype>

#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/Character.h"
#include "progression/SavedGameManager.h"

namespace zorvik {

// A null template and one without a Character both give null, so callers need just one check.
Character* CharacterOf(const GameObject* characterTemplate) {
    return characterTemplate ? characterTemplate->GetComponent<Character>() : nullptr;
}

// Ignores case because Character::Awake upper-cases its own name while a template may keep the
// authored spelling: "Bob" matches "BOB".
bool SameCharacterName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

namespace {
bool Named(const Ref<GameObject>& t, std::string_view name) {
    const Character* c = CharacterOf(t.Get());
    return c && SameCharacterName(c->characterName, name);
}
}  // namespace

void CharacterManager::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    Restore();
}

std::string CharacterManager::CurrentCharacterName() {
    // Reading and writing pick the store by the same test, so both use the same place while the
    // store's presence doesn't change.
    if (SavedGameManager* store = SavedGameManager::Instance())
        return store->LoadPlayerPrefsString(CURRENT_CHARACTER_NAME_KEY, "");
    return PlayerPrefs::GetString(CURRENT_CHARACTER_NAME_KEY, "");
}

void CharacterManager::SetCurrentCharacterName(std::string_view value) {
    if (SavedGameManager* store = SavedGameManager::Instance()) {
        store->SavePlayerPrefsString(CURRENT_CHARACTER_NAME_KEY, value, true);
        return;
    }
    PlayerPrefs::SetString(CURRENT_CHARACTER_NAME_KEY, value);
    PlayerPrefs::Save();
}

const CharacterData* CharacterManager::Category(CategoryType type) const {
    for (const CharacterData& d : chars)
        if (d.category == type) return &d;
    return nullptr;
}

GameObject* CharacterManager::GetCharacterPrefabByCharacterName(std::string_view name) const {
    for (const CharacterData& d : chars)
        for (const Ref<GameObject>& t : d.characters)
            if (Named(t, name)) return t.Get();
    // An unknown or empty name falls back to the first template of the first category that has
    // any, so a fresh install still gets a character.
    for (const CharacterData& d : chars)
        if (!d.characters.empty()) return d.characters.front().Get();
    return nullptr;
}

CategoryType CharacterManager::GetCharacterCategoryByCharacterName(std::string_view name) const {
    for (const CharacterData& d : chars)
        for (const Ref<GameObject>& t : d.characters)
            if (Named(t, name)) return d.category;
    // An unknown name gives the same answer as a character that really is in Cube; callers can't
    // tell them apart.
    return CategoryType::Cube;
}

const std::vector<Ref<GameObject>>& CharacterManager::GetCharacterCategorys(CategoryType type) const {
    // Static because a reference is returned: a local vector would be gone before the caller could
    // read it.
    static const std::vector<Ref<GameObject>> none;
    const CharacterData* d = Category(type);
    return d ? d->characters : none;
}

int CharacterManager::GetCharacterCategoryLength(CategoryType type) const {
    return static_cast<int>(GetCharacterCategorys(type).size());
}

int CharacterManager::GetCharacterIndexByCategory(CategoryType type, std::string_view name) const {
    const auto& list = GetCharacterCategorys(type);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Named(list[i], name)) return static_cast<int>(i);
    // 0 means the first entry as well as not found, and also an empty list, so it is no proof that
    // the name exists.
    return 0;
}

GameObject* CharacterManager::GetCharacterPrefabByCategory(CategoryType type, std::string_view name) const {
    const auto& list = GetCharacterCategorys(type);
    // Needed because the index is 0 even for an empty list, which would read past its end. In a
    // list of five, an unknown name gives the first template.
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(GetCharacterIndexByCategory(type, name))].Get();
}

Character* CharacterManager::GetCharacterDataByCategory(CategoryType type, std::string_view name) const {
    return CharacterOf(GetCharacterPrefabByCategory(type, name));
}

int CharacterManager::UnlockedCount(CategoryType type, bool withAchievementOnly) const {
    int n = 0;
    // With four unlocked, one of them marked OnlyInAchievement, the count is 4 with the flag and 3
    // without it.
    for (const Ref<GameObject>& t : GetCharacterCategorys(type))
        if (const Character* c = CharacterOf(t.Get()); c && (withAchievementOnly || !c->OnlyInAchievement) && c->IsUnlocked())
            ++n;
    return n;
}

void CharacterManager::Restore() {
    for (const CharacterData& d : chars)
        for (const Ref<GameObject>& t : d.characters)
            if (Character* c = CharacterOf(t.Get()); c && c->isFree && !c->IsUnlocked()) c->ForceUnlock();
}

}  // namespace zorvik
