// The providers of a practice registration: a specialty other than general
// practice shows its edit, general practice keeps the box ticked, and the
// token button takes the chosen directory entry's common name.
#include "clinical/ui/provider_registration.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "hl7/hl7_values.h"
#include "pki/ldap_directory.h"
#include "clinical/ui/form_actions_test_support.h"
#include "qt_test_application.h"

namespace qv {
namespace {

TEST(ProviderRegistration, SpecialtiesLoadAndAreGiven) {
  TfrRegisterProviderList list;
  list.resize(700, 500);
  ASSERT_TRUE(test::ShowWindow(&list));
  list.AddRegisteredProvider(MakeRef<TDefaultXCN>(), "tok1", MakeRef<TDefaultCE>("62247001", "x", "SNOMED-CT"));
  list.AddRegisteredProvider(MakeRef<TDefaultXCN>(), "", MakeRef<TDefaultCE>("394582007", "Dermatology", "SNOMED-CT"));
  ASSERT_EQ(list.GetProviderCount(), 2);

  TfrProviderRegistration* gp = list.GetProviderFrame(0);
  EXPECT_TRUE(gp->cbGP->isChecked());
  EXPECT_FALSE(gp->edSpecialty->isVisible());
  EXPECT_EQ(gp->edPKIToken->text(), "tok1");
  Ref<IHL7CE> ce;
  gp->GetSpecialty(ce);
  EXPECT_EQ(ce->GetIdentifier(), "62247001");
  EXPECT_EQ(ce->GetText(), "General Practitioner");
  EXPECT_EQ(ce->GetNameOfCodingSystem(), "SNOMED-CT");

  TfrProviderRegistration* derm = list.GetProviderFrame(1);
  EXPECT_FALSE(derm->cbGP->isChecked());
  EXPECT_TRUE(derm->edSpecialty->isVisible());
  EXPECT_EQ(derm->edSpecialty->text(), "Dermatology");
  derm->GetSpecialty(ce);
  EXPECT_EQ(ce->GetIdentifier(), "394582007");
  EXPECT_NE(ce.get(), derm->Specialty().get());  // a copy

  // Ticking hides the specialty again and gives general practice.
  ASSERT_TRUE(test::ClickBox(derm->cbGP));
  EXPECT_TRUE(derm->cbGP->isChecked());
  EXPECT_FALSE(derm->edSpecialty->isVisible());
  derm->GetSpecialty(ce);
  EXPECT_EQ(ce->GetIdentifier(), "62247001");
}

TEST(ProviderRegistration, TheTokenButtonTakesTheEntrysCommonName) {
  auto previous = TfrProviderRegistration::LookupEntry;
  bool choose = true;
  TfrProviderRegistration::LookupEntry = [&](QWidget*, Ref<ldapEntry>& entry) {
    entry = MakeRef<ldapEntry>("cn=Dr A,o=Practice");
    entry->Add(MakeRef<ldapAttribute>("cn", std::vector<std::string>{"Dr A Token", "second"}));
    return choose;
  };
  TfrProviderRegistration frame;
  ASSERT_TRUE(test::ShowWindow(&frame));
  ASSERT_TRUE(test::Click(frame.btnPKIToken));
  EXPECT_EQ(frame.edPKIToken->text(), "Dr A Token");
  // The field is read-only: only the button fills it.
  frame.edPKIToken->clear();
  choose = false;
  ASSERT_TRUE(test::Click(frame.btnPKIToken));
  EXPECT_EQ(frame.edPKIToken->text(), "");
  TfrProviderRegistration::LookupEntry = previous;
}

}  // namespace
}  // namespace qv
