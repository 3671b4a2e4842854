// Driving a form that a class function runs modally: the hook shows it as
// the window system does (exposed and active), lets its queued work (a
// search on show) run, hands it to Drive and answers what Drive answers
// (QDialog::Accepted for OK).
#pragma once

#include <QApplication>
#include <QDialog>
#include <functional>

#include "user_actions.h"

namespace qv::test {

template <class TForm>
std::function<int(QDialog&)> ShownForm(std::function<int(TForm&)> Drive) {
  return [Drive](QDialog& d) {
    EXPECT_TRUE(ShowWindow(&d));
    const int result = Drive(dynamic_cast<TForm&>(d));
    d.hide();
    return result;
  };
}

}  // namespace qv::test
