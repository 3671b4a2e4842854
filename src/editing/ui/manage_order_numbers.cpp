/*
 * Shows orders as a check list and writes the ticks back into their Marked flags.
 * SelectOrdersToComplete builds the form, fills it, runs it, and applies the ticks only when the
 * form was accepted. Rows and orders are matched by position alone, so the list must keep its
 * order while the dialog is open.
 */
#include "editing/ui/manage_order_numbers.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "editing/ui/data_type_dialog.h"
#include "platform/ui/qt_text.h"

namespace qv {

TfrmManageOrderNumbers::TfrmManageOrderNumbers(QWidget* parent) : QDialog(parent) {
  setObjectName("frmManageOrderNumbers");
  setWindowTitle("Select Orders to mark as complete");
  auto* layout = new QVBoxLayout(this);
  lbOrders = new QListWidget(this);
  lbOrders->setObjectName("lbOrders");
  layout->addWidget(lbOrders, 1);
  AddOKCancelBar(this, layout, [this] { accept(); });
}

void TfrmManageOrderNumbers::Fill(IOrderNumberList& orders) {
  lbOrders->clear();
  for (int32_t i = 0; i < orders.Count(); ++i) {
    const TOrderNumber& order = orders.Item(i);
    auto* item = new QListWidgetItem(ToQString(order.DisplayText), lbOrders);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(order.Marked ? Qt::Checked : Qt::Unchecked);
  }
}

void TfrmManageOrderNumbers::Apply(IOrderNumberList& orders) {
  // The shorter of the two counts ends the loop, so an order without a row keeps its mark.
  for (int i = 0; i < lbOrders->count() && i < orders.Count(); ++i)
    orders.Item(i).Marked = lbOrders->item(i)->checkState() == Qt::Checked;
}

bool TfrmManageOrderNumbers::SelectOrdersToComplete(IOrderNumberList& orders) {
  TfrmManageOrderNumbers form;
  form.Fill(orders);
  if (RunDataTypeDialog(form) != QDialog::Accepted) return false;
  form.Apply(orders);
  return true;
}

}  // namespace qv
