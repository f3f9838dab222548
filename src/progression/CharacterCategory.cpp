/*
 * Builds the category tabs and ties them to the carousel and the character scroller. Start makes
 * the tabs, fills in their counts and scrolls to the current character's category. After that,
 * clicks and taps only ask the carousel to scroll; the characters change in OnTabCentered, when
 * the carousel reports a tab centred.
 */
#include "progression/CharacterCategory.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Text.h"
#include "progression/CharacterManager.h"
#include "ui/CharacterScroller.h"

namespace zorvik {

// The `list` link is not copied: a new tab has none until Start sets it. The source object is
// noted here for Awake, which rebinds the label to the copy's own object.
CharacterCategory::CharacterCategory(const CharacterCategory& other) : Behaviour(other), type(other.type), countText(other.countText) {
    countText.NoteCopiedFrom(other.gameObject());
}

void CharacterCategory::OnClickTab() {
    if (CharacterCategoryList* l = list.Get()) l->CentreTab(*this);
}

void CharacterCategory::Awake() { countText.Rebind(gameObject()); }

void CharacterCategory::SetCount(int count, int maxCount) {
    // Counts of 3 and 12 read "3 / 12".
    if (Text* t = countText.Get()) t->SetText(std::to_string(count) + " / " + std::to_string(maxCount));
}

void CharacterCategoryList::Start() {
    CharacterManager* catalogue = CharacterManager::Instance();
    CategoryType current = catalogue ? catalogue->GetCharacterCategoryByCharacterName(CharacterManager::CurrentCharacterName())
                                     : CategoryType::Cube;
    int centre = 0;
    for (const Ref<GameObject>& t : CharacterCategory_List) {
        if (!t || !attachParent) continue;
        GameObject& tab = Instantiate(*t, attachParent.Get());
        tab.SetActive(true);
        tab.transform().SetLocalScale(Vector3::one());
        CharacterCategory* category = tab.GetComponent<CharacterCategory>();
        if (!category) continue;
        // The position among the tabs made, not among the templates: if the second template is
        // empty, the third one's tab has index 1.
        if (category->type == current) centre = static_cast<int>(tabs_.size());
        category->list = this;
        if (Button* button = tab.GetComponent<Button>()) button->onClick().AddListener(category, &CharacterCategory::OnClickTab);
        // Every tab tells its count from the start, not only once it has been centred.
        if (catalogue)
            category->SetCount(catalogue->UnlockedCount(category->type, true),
                               catalogue->GetCharacterCategoryLength(category->type));
        tabs_.emplace_back(*category);
    }
    // The listeners go on before the first scroll. Added after it, they would miss its centred
    // report and the scroller would stay unfilled.
    if (SnapScrollView* view = rect.Get()) {
        view->onItemCentered().AddListener(this, &CharacterCategoryList::OnTabCentered);
        view->onItemTapped().AddListener(this, &CharacterCategoryList::OnTabTapped);
        // Settles on the current character's tab at once, which reports it centred.
        view->ScrollToIndex(centre, false);
    }
}

void CharacterCategoryList::OnTabTapped(int index, GameObject*) {
    if (SnapScrollView* view = rect.Get()) view->ScrollToIndex(index);
}

void CharacterCategoryList::CentreTab(const CharacterCategory& tab) {
    // Finds the tab by identity, since a tab doesn't know its own index; one that isn't in the
    // list does nothing.
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].Get() == &tab) OnTabTapped(static_cast<int>(i), &tab.gameObject());
}

void CharacterCategoryList::OnTabCentered(int, GameObject* tab) {
    CharacterScroller* s = scroller.Get();
    // The category is read from the tab object, so the reported index isn't needed. A null tab
    // leaves the scroller as it is.
    CharacterCategory* category = tab ? tab->GetComponent<CharacterCategory>() : nullptr;
    if (!s || !category) return;
    CharacterManager* catalogue = CharacterManager::Instance();
    if (!catalogue || catalogue->GetCharacterCategoryLength(category->type) == 0)
        s->Clear();
    else
        s->ShowCategory(category->type, category);
}

}  // namespace zorvik
