// The definition tree of an archetype as tree-widget items, shared by the
// archetyped message viewer and the path picker.
#pragma once

class QTreeWidgetItem;

namespace qv {

class TDataItem;

// Which children count as repeating and get a "Repeat" item between.
enum class TRepeatRule {
  // A data group of more than one occurrence.
  GroupsOnly,
  // Any item of two occurrences or more.
  AnyItem,
};

// Adds an item of the data item's display text under Parent, then its data
// children the same way (a reference stands for its target). Answers the
// new item.
QTreeWidgetItem* AddItemBranch(QTreeWidgetItem* Parent, TDataItem* Item, TRepeatRule Rule);

}  // namespace qv
