// The type-ahead selection combo over the local terminology database,
// placed like any control. Until the database's searches are part of the
// build it offers nothing to choose: typing finds no concept.
#pragma once

#include <QComboBox>

namespace qv {

class TebSnomedLiteSelectionCombo : public QComboBox {
 public:
  explicit TebSnomedLiteSelectionCombo(QWidget* owner);
};

}  // namespace qv
