// The editor's style draws the extension buttons with the base style's own
// icons, read without asking the image plugins, and leaves every other
// icon to the base style.
#include "app/extension_icon_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "qt_test_application.h"

namespace qv {
namespace {

// Expected images come from a second instance of the style the application runs with, so the test
// holds for whichever style that is.
TEST(ExtensionIconStyle, GivesTheBaseStylesIconsForEachButtonAndDirection) {
  TExtensionIconStyle style;
  // The factory returns null for a name it does not know, and the caller owns what it creates.
  const std::unique_ptr<QStyle> base(QStyleFactory::create(QApplication::style()->name()));
  ASSERT_TRUE(base);
  QStyleOption rtl;
  rtl.direction = Qt::RightToLeft;
  QStyleOption ltr;
  ltr.direction = Qt::LeftToRight;
  struct TCase {
    QStyle::StandardPixmap icon;
    const QStyleOption* option;
    const char* what;
  };
  // The last two cases pass no option, so the style must cope with a null one.
  const TCase cases[] = {
      {QStyle::SP_ToolBarHorizontalExtensionButton, &ltr, "horizontal"},
      {QStyle::SP_ToolBarHorizontalExtensionButton, &rtl, "horizontal, right to left"},
      {QStyle::SP_ToolBarVerticalExtensionButton, nullptr, "vertical"},
      {QStyle::SP_ArrowRight, nullptr, "another icon"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QIcon ours = style.standardIcon(c.icon, c.option);
    const QIcon theirs = base->standardIcon(c.icon, c.option);
    // Two null icons would give equal empty images, and the comparisons below would pass without
    // having compared anything.
    ASSERT_FALSE(ours.isNull());
    for (int side : {8, 16, 32}) {
      // Images in different formats can compare unequal, so both are brought to one format first.
      const QImage a = ours.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
      const QImage b = theirs.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
      EXPECT_EQ(a.size(), b.size()) << side;
      EXPECT_TRUE(a == b) << side;
    }
  }
  // The loop would also pass if both styles ignored the direction; this comparison would not.
  const QImage left = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &ltr).pixmap(16, 16).toImage();
  const QImage right = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl).pixmap(16, 16).toImage();
  EXPECT_FALSE(left == right) << "right to left has its own arrow";
}

}  // namespace
}  // namespace qv
