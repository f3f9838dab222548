#pragma once
// CharacterManager: the character catalogue (which templates belong to which
// category, in display order), the chosen character's name, and the lookups the
// player controller, the achievement rewards and the reward popup use. Lookups
// never fail: an unknown name falls back to the first character of the first
// category (or of the category asked for).
//
// One live instance: the first becomes Instance() and is kept across scene
// loads; it unlocks the free characters when it wakes and at every Restore.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "progression/CharacterData.h"

namespace zorvik {

class Character;

class CharacterManager : public Behaviour {
    ZV_COMPONENT(CharacterManager)
public:
    static constexpr const char* CURRENT_CHARACTER_NAME_KEY = "VELTA_CURRENT_CHARACTER_NAME";

    std::vector<CharacterData> chars;  // set in the scene, one per category in display order

    static CharacterManager* Instance() { return instance_.Get(); }

    // The chosen character's name; empty until the player first chooses one.
    static std::string CurrentCharacterName();
    static void SetCurrentCharacterName(std::string_view value);

    GameObject* GetCharacterPrefabByCharacterName(std::string_view name) const;
    CategoryType GetCharacterCategoryByCharacterName(std::string_view name) const;
    const std::vector<Ref<GameObject>>& GetCharacterCategorys(CategoryType type) const;
    int GetCharacterCategoryLength(CategoryType type) const;
    int GetCharacterIndexByCategory(CategoryType type, std::string_view name) const;
    GameObject* GetCharacterPrefabByCategory(CategoryType type, std::string_view name) const;
    Character* GetCharacterDataByCategory(CategoryType type, std::string_view name) const;

    // Unlocked characters of a category; with `withAchievementOnly` false the
    // achievement-only ones are left out.
    int UnlockedCount(CategoryType type, bool withAchievementOnly) const;

    // Unlocks every free character (the achievement manager's Restore then counts them).
    void Restore();

protected:
    void Awake() override;

private:
    const CharacterData* Category(CategoryType type) const;
    static inline SingleInstance<CharacterManager> instance_;
};

// The Character on a template, or null.
Character* CharacterOf(const GameObject* characterTemplate);
// Whether two character names are the same, ignoring case.
bool SameCharacterName(std::string_view a, std::string_view b);

}  // namespace zorvik
