// The instruction documents the suite ships: plain text of at most 80
// columns in lines ending in CR LF, long enough to be paged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/mouse_shim.h"
#include "console/standard.h"
#include "runtime/testing/test_runtime.h"
#include "suite/instructions.h"

namespace vx {
namespace {

std::string readDoc(const std::string& name) {
  std::ifstream in(std::string(VX_DOCS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Documents, ArePlainTextOfAtMostEightyColumnsInCrLfLinesOverSeveralPages) {
  for (std::string name : {"VXINST.DOC", "VXCRINST.DOC"}) {
    SCOPED_TRACE(name);
    std::string doc = readDoc(name);
    ASSERT_FALSE(doc.empty());
    ASSERT_EQ(doc.substr(doc.size() - 2), "\r\n");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = doc.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(doc.substr(start, end - start));
    EXPECT_EQ(start, doc.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_LE(lines[i].size(), 80u);
      for (unsigned char c : lines[i]) EXPECT_TRUE(c >= 32 && c < 127) << int(c);
    }
    EXPECT_GT(lines.size(), 44u);  // three pages at least

    // Shown by the viewer, page after page.
    testing::TestRuntime t;
    MouseShim mouse(t.console());
    Standard standard(t.console(), mouse);
    size_t pauses = (lines.size() - 1) / 22;
    t.type("yn");
    for (size_t i = 0; i < pauses; ++i) t.key(" ");
    InstructionsViewer(t.console(), standard).show(std::string(VX_DOCS_DIR) + "/" + name);
    EXPECT_TRUE(t.scriptDone());
    std::string last = lines[pauses * 22];
    EXPECT_EQ(t.row(1).substr(0, last.size()), last);
  }
}

}  // namespace
}  // namespace vx
