#pragma once
// The markers a dangerous or rewarding decoration can show above itself when
// the app's head-up display for decorations is on, one set per marker style.

namespace zorvik {

class ItemManager;

// Builds the marker templates (once per world) and hands them to `items`.
void BuildDecoMarkers(ItemManager& items);

}  // namespace zorvik
