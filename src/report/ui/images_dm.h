// The program's one set of image lists for menus, tool bars, trees and list
// boxes: lists of icons of fixed sizes and counts. The pictures are drawn
// here (numbered glyphs in distinct colours) until real artwork replaces
// them; callers rely only on the lists, their sizes and their counts.
#pragma once

#include <QBitmap>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <array>

namespace qv {

struct TImageList {
  QSize Size;
  QList<QIcon> Icons;
  int Count() const { return static_cast<int>(Icons.size()); }
};

class TImagesDM {
 public:
  TImagesDM();
  TImageList ListboxImages_old, GLIFSmallN_old, GLIFSmallD_old;
  TImageList Images, SmallImages, HotImages, ThreadImages, Security, Extra, GLIFSmallN, ListboxImages;
  // Images 0 to 2 of ThreadImages and of Security as pixmaps.
  std::array<QPixmap, 3> ThreadBitmaps, SecurityBitmaps;
};

// The one instance, made on first use and owned by the application (the GUI
// thread only).
TImagesDM& GetImagesDM();

}  // namespace qv
