// CString, CPoint, CSize and CRect.
#include <gtest/gtest.h>

#include <string>

#include "Framework.h"

namespace {

TEST(String, ConstructionAndBasics) {
  EXPECT_TRUE(CString().IsEmpty());
  EXPECT_TRUE(CString((LPCTSTR)NULL).IsEmpty());
  EXPECT_STREQ(CString("abc"), "abc");
  EXPECT_STREQ(CString("abcdef", 3), "abc");
  EXPECT_STREQ(CString('x', 3), "xxx");
  EXPECT_TRUE(CString('x', 0).IsEmpty());
  CString s("hello");
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s.GetAt(1), 'e');
  EXPECT_EQ(s[4], 'o');
  EXPECT_EQ(s.GetAt(5), '\0') << "out of range reads nothing";
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
}

TEST(String, SlicesClampToTheString) {
  CString s("www.example");
  const struct {
    CString got;
    const char* want;
  } cases[] = {
      {s.Left(3), "www"}, {s.Left(-1), ""}, {s.Left(99), "www.example"}, {s.Right(7), "example"},
      {s.Right(99), "www.example"}, {s.Mid(4), "example"}, {s.Mid(4, 3), "exa"}, {s.Mid(20), ""},
      {s.Mid(-2, 3), "www"}, {s.Mid(9, 10), "le"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.got, c.want);
}

TEST(String, FindAndCompare) {
  CString s("a\\b\\c.exe");
  EXPECT_EQ(s.Find('\\'), 1);
  EXPECT_EQ(s.Find('\\', 2), 3);
  EXPECT_EQ(s.Find("c.e"), 4);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_EQ(s.Find('a', 50), -1);
  EXPECT_EQ(s.ReverseFind('\\'), 3);
  EXPECT_EQ(s.ReverseFind('q'), -1);
  EXPECT_EQ(s.FindOneOf(".\\"), 1);
  EXPECT_EQ(CString("www").Compare("www"), 0);
  EXPECT_LT(CString("WWW").Compare("www"), 0);
  EXPECT_EQ(CString("WWW").CompareNoCase("www"), 0);
  EXPECT_TRUE(CString("a") == "a");
  EXPECT_TRUE("b" != CString("a"));
  EXPECT_TRUE(CString("a") < CString("b"));
}

TEST(String, ConcatenationAndEditing) {
  CString s = CString("http://") + "www.x";
  s += '/';
  s += CString("p");
  EXPECT_STREQ(s, "http://www.x/p");
  EXPECT_STREQ('<' + CString("a") + '>', "<a>");
  CString self("ab");
  self += self;
  EXPECT_STREQ(self, "abab");
  CString up("MiXeD 1");
  EXPECT_STREQ(up.MakeUpper(), "MIXED 1");
  EXPECT_STREQ(up.MakeLower(), "mixed 1");
  CString r("a-b-c");
  EXPECT_EQ(r.Replace("-", "--"), 2);
  EXPECT_STREQ(r, "a--b--c");
  EXPECT_EQ(r.Remove('-'), 4);
  EXPECT_STREQ(r, "abc");
  CString t("  \t text \n");
  EXPECT_STREQ(CString(t).TrimLeft(), "text \n");
  EXPECT_STREQ(CString(t).TrimRight(), "  \t text");
  EXPECT_STREQ(CString("xxaxx").TrimLeft('x').TrimRight('x'), "a");
}

TEST(String, FormatAndBuffers) {
  CString s;
  s.Format("%s=%d/%04X", "id", 102, 0xE146);
  EXPECT_STREQ(s, "id=102/E146");
  std::string big(5000, 'q');
  s.Format("%s!", big.c_str());
  EXPECT_EQ(s.GetLength(), 5001);
  CString b;
  LPTSTR p = b.GetBuffer(10);
  std::strcpy(p, "abc");
  b.ReleaseBuffer();
  EXPECT_STREQ(b, "abc");
  EXPECT_EQ(b.GetLength(), 3);
  p = b.GetBuffer(8);
  p[0] = 'z';
  b.ReleaseBuffer(1);
  EXPECT_STREQ(b, "z");
}

TEST(Geometry, RectMembers) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  EXPECT_EQ(r.BottomRight(), CPoint(110, 70));
  EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(110, 20))) << "right and bottom are outside";
  r.OffsetRect(-10, -20);
  EXPECT_EQ(r, CRect(0, 0, 100, 50));
  r.InflateRect(2, 3);
  EXPECT_EQ(r, CRect(-2, -3, 102, 53));
  r.DeflateRect(2, 3);
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(1, 2, 97, 46));
  EXPECT_FALSE(r.IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_TRUE(CRect().IsRectNull());
  CRect i;
  EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 5, 5), CRect(5, 0, 9, 5)));
  EXPECT_TRUE(i.IsRectNull());
  EXPECT_TRUE(i.IntersectRect(CRect(0, 0, 5, 5), CRect(3, 2, 9, 9)));
  EXPECT_EQ(i, CRect(3, 2, 5, 5));
  CRect u;
  u.UnionRect(CRect(0, 0, 1, 1), CRect(4, 4, 5, 6));
  EXPECT_EQ(u, CRect(0, 0, 5, 6));
  CRect n(9, 8, 1, 2);
  n.NormalizeRect();
  EXPECT_EQ(n, CRect(1, 2, 9, 8));
  const CRect fixed(1, 1, 2, 2);
  LPCRECT asConst = fixed;
  EXPECT_EQ(asConst->right, 2);
  EXPECT_EQ(CPoint(MAKELPARAM(-5, 7)), CPoint(-5, 7));
  EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CSize(2, 3));
}

}  // namespace
