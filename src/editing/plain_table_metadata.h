// The field metadata of the segments whose keys are all plain rows: the
// medication order (RXO), the query definition (QRD), the appointment
// request (ARQ), the referral (RF1) and the practice profile (ZPP). Their
// flattened names (a quantity's units, a location's facility) are rows the
// field-access tables already lead to. No segment type of the editing model
// leads to the RF1's; it serves whoever holds it.
#pragma once

#include "editing/table_metadata.h"

namespace qv {

class TRXOMetaData : public TTableSegmentMetadata {
 public:
  explicit TRXOMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "RXO") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetRXO(); }
};

class TQRDMetaData : public TTableSegmentMetadata {
 public:
  explicit TQRDMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "QRD") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetQRD(); }
};

class TARQMetaData : public TTableSegmentMetadata {
 public:
  explicit TARQMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "ARQ") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetARQ(); }
};

class TRF1MetaData : public TTableSegmentMetadata {
 public:
  explicit TRF1MetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "RF1") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetRF1(); }
};

class TZPPMetaData : public TTableSegmentMetadata {
 public:
  explicit TZPPMetaData(THL7EditingModelBase* model) : TTableSegmentMetadata(model, "ZPP") {}

 protected:
  Ref<IInterface> GetSegment() override { return Model().GetZPP(); }
};

}  // namespace qv
