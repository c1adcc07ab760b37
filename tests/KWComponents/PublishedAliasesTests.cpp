// The auto-complete edit and the Tnt classes read from form texts by their class names:
// every name their bases publish (and the auto-complete edit's own) on its own, checked,
// written back and checked again.
#include "KWComponents/KWAutoCompleteEdit.h"
#include "platform/rtl/ClassRegistry.h"
#include "tests/KWComponents/KWUnitsTest.h"
#include "tests/vlmac/PublishedLists.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace testsupport::published;

namespace {

class PublishedAliases : public testsupport::KWUnitsTest {
protected:
    void SetUp() override
    {
        KWUnitsTest::SetUp();
        rtl::RegisterClass(TFormRoot::StaticClassType());
    }
    void TearDown() override
    {
        rtl::UnRegisterClass(TFormRoot::StaticClassType());
        KWUnitsTest::TearDown();
    }
};

// The list of the library class, under the class name a form text gives instead.
TPublishedList listAs(const std::string& base, const char* className)
{
    for (const auto* lists : { &publishedLists(), &standardLists() })
        for (const TPublishedList& list : *lists)
            if (list.Class == base) {
                TPublishedList renamed = list;
                renamed.Class = className;
                return renamed;
            }
    throw std::runtime_error("no list of " + base);
}

}

TEST_F(PublishedAliases, EveryNameOfTheBaseClassesReadsAndWritesBack)
{
    const std::vector<TPublishedList> lists = { listAs("TEdit", "TTntEdit"), listAs("TLabel", "TTntLabel"),
        listAs("TButton", "TTntButton"), listAs("TCheckBox", "TTntCheckBox"),
        listAs("TRadioButton", "TTntRadioButton"), listAs("TListBox", "TTntListBox"), listAs("TMemo", "TTntMemo"),
        listAs("TComboBox", "TTntComboBox"), listAs("TGroupBox", "TTntGroupBox") };
    testsupport::CheckPublishedLists(lists, commonValues(), siblingObjects, formText);
}

TEST_F(PublishedAliases, TheAutoCompleteEditReadsItsOwnNamesAndTheEdits)
{
    TPublishedList edit = listAs("TEdit", "TACEdit");
    std::vector<TPublishedList> lists = { edit };
    lists.push_back({ "TACEdit", { { "ACList", "ACEnabled", "ACOptions", "ACSource", "AutoAdd" } },
        { { "ACList",
              { "", "", "    ACList.Strings = (\n      'Amazing Grace'\n      'Gro'#223'er Gott')\n",
                  [](rtl::TComponent& subject) {
                      auto& edit = dynamic_cast<kwcomponents::TACEdit&>(subject);
                      ASSERT_EQ(edit.GetACList()->Count(), 2);
                      EXPECT_EQ(edit.GetACList()->Get(1), u"Gro\u00DFer Gott");
                  } } },
            { "ACEnabled", { "False" } }, { "ACOptions", { "[acAutoAppend, acWordFilter]" } },
            { "ACSource", { "acsHistory" } }, { "AutoAdd", { "False" } } } });
    testsupport::CheckPublishedLists(lists, commonValues(), siblingObjects, formText);
    // Every declared default, the edit's and the auto-complete edit's own, is a new
    // object's value.
    testsupport::CheckDeclaredDefaults(lists, {});
}
