// Routes proposed for dose-form names.
#include "clinical/mims_forms_mapper.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Letter case does not matter, and a form with no proposed route, an empty name and an unknown
// name all read as the empty string.
TEST(MIMSFormsMapper, RoutesOfForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"tablet", "PO"},       {"TABLET", "PO"},        {"Injection", ""},     {"", ""},
      {"Powder for oral suspension", ""}, {"Powder for Oral Suspension", ""}, {"Eye drops", "OP"},
      {"Cream", "TP"},        {"Zinc paste bandage", "WND"},                  {"Absorbent Pads", "AP"},
      {"Wipes", ""},          {"Sublingual tablets", "SL"},                   {"No such form", ""}};
  Ref<IMIMSFormsMapper> mapper = GetMIMSFormsMapper();
  for (const auto& [form, route] : cases) EXPECT_EQ(mapper->RouteOfForm(form), route) << form;
  // Repeated calls hand out one shared mapper.
  EXPECT_EQ(GetMIMSFormsMapper().get(), mapper.get());
  // The count pins the table's size, so adding or removing an entry means changing it.
  EXPECT_EQ(TMIMSFormsMapper().Count(), 367);
}

}  // namespace
}  // namespace qv
