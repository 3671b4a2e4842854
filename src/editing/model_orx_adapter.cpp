/*
 * Takes the model's segment references once, in the constructor, and serves them through a cursor,
 * so an observation added to the model later needs a new adapter.
 */
#include "editing/model_orx_adapter.h"

#include "editing/editing_model_base.h"
#include "platform/sys_exceptions.h"

namespace qv {

TModelORXAdapter::TModelORXAdapter(THL7EditingModelBase* model) {
  Assert(model != nullptr, "an order group needs a model");
  msh_ = model->GetMSH();
  pid_ = model->GetPID();
  pv1_ = model->GetPV1();
  orc_ = model->GetORC();
  obr_ = model->GetOBR();
  if (!model->GetOBXText().empty()) obx_.push_back(model->GetOBX());
  for (int32_t i = 0; i < model->GetOBXCount(); ++i) obx_.push_back(model->GetOBXItem(i));
}

void TModelORXAdapter::SetPIDIndex(int32_t index) { Assert(index == 0, "the model holds one patient"); }

void TModelORXAdapter::SetOBRIndex(int32_t index) { Assert(index == 0, "the model holds one order"); }

// The index setters store any number unchecked, so the range test sits here: with two
// observations, index 2 or -1 gives a null reference.
Ref<IOBX> TModelORXAdapter::GetOBX() {
  if (current_ < 0 || current_ >= GetOBXCount()) return {};
  return obx_[static_cast<size_t>(current_)];
}

}  // namespace qv
