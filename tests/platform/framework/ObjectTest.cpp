// Run-time classes, the exceptions and the archive.
#include <gtest/gtest.h>

#include <cstring>

#include "Framework.h"

namespace {

// DECLARE_DYNAMIC gives CThing a run-time class without a creation function.
class CThing : public CObject {
  DECLARE_DYNAMIC(CThing)
};
IMPLEMENT_DYNAMIC(CThing, CObject)

class CMadeThing : public CThing {
  // DECLARE_DYNCREATE adds a creation function, so CreateObject can build CMadeThing.
  DECLARE_DYNCREATE(CMadeThing)
};
IMPLEMENT_DYNCREATE(CMadeThing, CThing)

TEST(RuntimeClass, FrameworkClassesNameTheirBasesWithoutSchemaOrFactory) {
  // Each row gives a run-time class, the name it must report and its direct base.
  const struct {
    CRuntimeClass* cls;
    const char* name;
    CRuntimeClass* base;
  } cases[] = {
      {RUNTIME_CLASS(CCmdTarget), "CCmdTarget", RUNTIME_CLASS(CObject)},
      {RUNTIME_CLASS(CDialog), "CDialog", RUNTIME_CLASS(CWnd)},
      {RUNTIME_CLASS(CButton), "CButton", RUNTIME_CLASS(CWnd)},
      {RUNTIME_CLASS(CStatic), "CStatic", RUNTIME_CLASS(CWnd)},
      {RUNTIME_CLASS(CToolTipCtrl), "CToolTipCtrl", RUNTIME_CLASS(CWnd)},
      {RUNTIME_CLASS(CPen), "CPen", RUNTIME_CLASS(CGdiObject)},
      {RUNTIME_CLASS(CBrush), "CBrush", RUNTIME_CLASS(CGdiObject)},
      {RUNTIME_CLASS(CFont), "CFont", RUNTIME_CLASS(CGdiObject)},
      {RUNTIME_CLASS(CBitmap), "CBitmap", RUNTIME_CLASS(CGdiObject)},
      {RUNTIME_CLASS(CClientDC), "CClientDC", RUNTIME_CLASS(CDC)},
      {RUNTIME_CLASS(CPaintDC), "CPaintDC", RUNTIME_CLASS(CDC)},
      {RUNTIME_CLASS(CWinApp), "CWinApp", RUNTIME_CLASS(CWinThread)},
      {RUNTIME_CLASS(CMemoryException), "CMemoryException", RUNTIME_CLASS(CSimpleException)},
      {RUNTIME_CLASS(CResourceException), "CResourceException", RUNTIME_CLASS(CSimpleException)},
      {RUNTIME_CLASS(CThing), "CThing", RUNTIME_CLASS(CObject)},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.cls->m_lpszClassName, c.name);
    EXPECT_EQ(c.cls->m_pBaseClass, c.base) << c.name;
    // Every listed class carries the schema value 0xFFFF, which the test's name describes as
    // having no schema.
    EXPECT_EQ(c.cls->m_wSchema, 0xFFFFu) << c.name;
    EXPECT_TRUE(c.cls->IsDerivedFrom(RUNTIME_CLASS(CObject))) << c.name;
  }
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
  // The run-time class records the object size that the compiler gives CThing.
  EXPECT_EQ(RUNTIME_CLASS(CThing)->m_nObjectSize, (int)sizeof(CThing));
}

TEST(RuntimeClass, DynamicClassesHaveNoCreationFunctionDynCreateOnesDo) {
  EXPECT_EQ(RUNTIME_CLASS(CThing)->m_pfnCreateObject, nullptr);
  // With no creation function, CreateObject returns nullptr instead of building an object.
  EXPECT_EQ(RUNTIME_CLASS(CThing)->CreateObject(), nullptr);
  CObject* made = RUNTIME_CLASS(CMadeThing)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CMadeThing)));
  // The caller owns the object made by CreateObject and deletes it.
  delete made;
}

TEST(RuntimeClass, IsKindOfFollowsTheChainOnlyUpwards) {
  CMadeThing made;
  CThing thing;
  EXPECT_TRUE(made.IsKindOf(RUNTIME_CLASS(CThing)));
  EXPECT_TRUE(made.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(thing.IsKindOf(RUNTIME_CLASS(CMadeThing)));
  EXPECT_FALSE(thing.IsKindOf(RUNTIME_CLASS(CWnd)));
  // A NULL class is never matched.
  EXPECT_FALSE(thing.IsKindOf(NULL));
  EXPECT_FALSE(thing.IsSerializable());
  // DYNAMIC_DOWNCAST checks IsKindOf, so the downcast from a base object to a derived class gives
  // nullptr.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CMadeThing, &thing), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CThing, &made), &made);
  CButton button;
  EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_EQ(button.GetRuntimeClass(), RUNTIME_CLASS(CButton));
}

TEST(Exceptions, AreThrownAsPointersAndTellWhatFailed) {
  const struct {
    void (*raise)();
    CRuntimeClass* cls;
    const char* text;
  } cases[] = {
      {&AfxThrowMemoryException, RUNTIME_CLASS(CMemoryException), "Out of memory."},
      {&AfxThrowResourceException, RUNTIME_CLASS(CResourceException), "A required resource was unavailable."},
      {&AfxThrowNotSupportedException, RUNTIME_CLASS(CNotSupportedException), "An unsupported operation was attempted."},
  };
  for (const auto& c : cases) {
    CException* caught = nullptr;
    try {
      // Each raise function throws a CException pointer, which is caught by pointer below.
      c.raise();
    } catch (CException* e) {
      caught = e;
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_TRUE(caught->IsKindOf(c.cls));
    char text[64];
    EXPECT_TRUE(caught->GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, c.text);
    char tiny[4];
    // A 4-byte buffer holds 3 characters plus the terminator. The message is cut short, yet the
    // call still reports success.
    EXPECT_TRUE(caught->GetErrorMessage(tiny, sizeof tiny));
    EXPECT_EQ(std::strlen(tiny), 3u) << "cut to the buffer";
    caught->Delete();  // preallocated: Delete leaves it
    // A second Delete on the same exception is harmless, because Delete leaves it in place.
    caught->Delete();
  }
}

TEST(Archive, WhatIsStoredLoadsBackAndAShortArchiveFails) {
  CArchive out(CArchive::store);
  CString text("hello");
  out << (DWORD)0xA1B2C3D4 << (WORD)7 << text;
  // The load archive reads the exact bytes that the store archive wrote, in the same order.
  CArchive in(CArchive::load, out.GetData().data(), (UINT)out.GetData().size());
  DWORD dw = 0;
  WORD w = 0;
  CString back;
  in >> dw >> w >> back;
  EXPECT_EQ(dw, 0xA1B2C3D4u);
  EXPECT_EQ(w, 7u);
  EXPECT_STREQ(back, "hello");
  EXPECT_TRUE(in.IsLoading());
  bool failed = false;
  try {
    in >> dw;
  } catch (CException* e) {
    failed = true;
    e->Delete();
  }
  EXPECT_TRUE(failed);
  CThing thing;
  thing.Serialize(out);  // does nothing
}

}  // namespace
