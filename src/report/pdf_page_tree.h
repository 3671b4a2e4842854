// A PDF's page tree read from its plain objects before a viewer sees the
// file: QtPdf does not come back from a tree whose Kids lead back to a node
// above, or from one a thousand levels deep.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The deepest page tree shown: real documents nest a few levels.
constexpr int kMaxPdfPageTreeDepth = 64;

// Why the page tree cannot be shown ("its page tree loops at object 3",
// "its page tree is deeper than 64 levels"); empty when it can, or when the
// tree lies where plain text does not show it (compressed object streams).
std::string PdfPageTreeProblem(std::string_view pdf);

}  // namespace qv
