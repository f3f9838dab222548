#pragma once
// The character screen's category tabs. A CharacterCategory is one tab (its
// category and the "{0} / {1}" count of unlocked characters); the
// CharacterCategoryList makes one tab from each template under `attachParent`,
// starts the snapping carousel on the current character's category and, as a tab
// comes to rest in the centre, has the character scroller show that category.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/CopiedRef.h"
#include "progression/CategoryType.h"

namespace zorvik {

class CharacterCategoryList;
class CharacterScroller;
class GameObject;
class SnapScrollView;
class Text;
class Transform;

class CharacterCategory : public Behaviour {
    ZV_COMPONENT(CharacterCategory)
public:
    CategoryType type = CategoryType::Cube;
    CopiedRef<Text> countText;  // a label of the tab itself, so copies show their own

    CharacterCategory() = default;
    CharacterCategory(const CharacterCategory& other);

    void SetCount(int count, int maxCount);
    // The tab's button: the list glides this tab to the centre.
    void OnClickTab();

    Ref<CharacterCategoryList> list;  // set by the list that made the tab

protected:
    void Awake() override;
};

class CharacterCategoryList : public Behaviour {
    ZV_COMPONENT(CharacterCategoryList)
public:
    // ---- Set in the scene ----
    Ref<Transform> attachParent;
    Ref<SnapScrollView> rect;
    std::vector<Ref<GameObject>> CharacterCategory_List;  // one tab template per category
    Ref<CharacterScroller> scroller;

    // The tabs made on the first frame, in order.
    const std::vector<Ref<CharacterCategory>>& tabs() const { return tabs_; }
    // The centred tab's category; shows its characters (or clears the scroller).
    void OnTabCentered(int index, GameObject* tab);
    // A side tab tapped glides to the centre.
    void OnTabTapped(int index, GameObject* tab);
    void CentreTab(const CharacterCategory& tab);

protected:
    void Start() override;

private:
    std::vector<Ref<CharacterCategory>> tabs_;
};

}  // namespace zorvik
