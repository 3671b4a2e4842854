#include "forms/ui/archetype_tree_branch.h"

#include <QTreeWidgetItem>
#include <algorithm>
#include <vector>

#include "archetype/data_item.h"
#include "platform/ui/qt_text.h"

namespace qv {

namespace {

bool Repeats(TDataItem& Child, TRepeatRule Rule) {
  if (Rule == TRepeatRule::AnyItem) return Child.GetOccurrencesHigh() >= 2;
  return dynamic_cast<TDataGroup*>(&Child) != nullptr && Child.GetOccurrencesHigh() > 1;
}

// A reference may point at an item that holds it: such an item is shown
// once more without its children, else the branch would never end.
QTreeWidgetItem* AddBranch(QTreeWidgetItem* Parent, TDataItem* Item, TRepeatRule Rule,
                           std::vector<TDataItem*>& Open) {
  auto* node = new QTreeWidgetItem(Parent, QStringList{ToQString(Item->GetDisplayText())});
  if (std::find(Open.begin(), Open.end(), Item) != Open.end()) return node;
  Open.push_back(Item);
  for (int i = 0; i < Item->GetChildCount(); ++i) {
    auto* child = dynamic_cast<TDataItem*>(Item->GetChild(i));
    if (!child) continue;
    TDataItem* target = child->Resolve();
    if (!target) target = child;
    QTreeWidgetItem* under = node;
    if (Repeats(*child, Rule)) under = new QTreeWidgetItem(node, QStringList{QStringLiteral("Repeat")});
    AddBranch(under, target, Rule, Open);
  }
  Open.pop_back();
  return node;
}

}  // namespace

QTreeWidgetItem* AddItemBranch(QTreeWidgetItem* Parent, TDataItem* Item, TRepeatRule Rule) {
  std::vector<TDataItem*> open;
  return AddBranch(Parent, Item, Rule, open);
}

}  // namespace qv
