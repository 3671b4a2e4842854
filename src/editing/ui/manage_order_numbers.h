// "Select Orders to mark as complete": the patient's open orders as a check
// list; OK writes each tick into its order's mark flag.
#pragma once

#include <QDialog>

#include "editing/model_services.h"

class QListWidget;

namespace qv {

class TfrmManageOrderNumbers : public QDialog {
 public:
  explicit TfrmManageOrderNumbers(QWidget* parent = nullptr);

  // True for OK, the list's flags then holding the ticks; Cancel changes
  // no flag. Runs through DataTypeDialogExecHook when one is set.
  static bool SelectOrdersToComplete(IOrderNumberList& orders);

  QListWidget* lbOrders;
  // The check list shown for the orders, in order.
  void Fill(IOrderNumberList& orders);
  // Each item's check state into the order at its position.
  void Apply(IOrderNumberList& orders);
};

}  // namespace qv
