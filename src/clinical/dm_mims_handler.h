// The reader of drug-database (MIMS) replies: MSH, MSA and QAK, then RDT
// rows each naming its table in column 0, matched against the fixed
// structure "$$$MIMS" and served through navigation views whose rows are
// the record interfaces of the RDT segment (IMims_AB_PRODDAT and others).
//
//   Ref<IMimsHandler> h;
//   createMimsHandler(replyText, h);             // raises on an error reply
//   Ref<IMims_Msg_AbbrevProduct> p = h->AbbrevProduct();
//   for (int i = 0; i < p->FORMDATCount(); ++i) {
//     p->SetFORMDATIndex(i);
//     ... p->FORMDAT()->Column4() ...
//   }
//
// Views are created on first request and live, like the rows they hand
// out, as long as the handler: a reference to a view counts on the handler.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_map_store.h"
#include "platform/interfaced.h"

namespace qv {

// Indexes are kept per table; a row is found by a key built from them
// ("PRODDAT=0,FORMDAT=1,PACKDAT=0"), a count by a key ending in a bare name.
class IMimsMsg_DrugImage : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0B6F2C4E-7A51-4D8B-9E3F-21C5A8D47F10}"};
  virtual Ref<IMims_DrugImage> DRIM() = 0;
  virtual int DRIMCount() = 0;
  virtual int GetDRIMIndex() = 0;
  virtual void SetDRIMIndex(int Value) = 0;
};

class IMimsMsg_MANIDDAT_List : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5D3A9E71-C2B4-4F06-8A1D-93E7B5C2F681}"};
  virtual Ref<IMims_MANIDDAT> MANIDDAT() = 0;
  virtual int MANIDDATCount() = 0;
  virtual int GetMANIDDATIndex() = 0;
  virtual void SetMANIDDATIndex(int Value) = 0;
};

// One full product: a MANXXDAT row and the rows under it.
class IMims_Msg_FullProduct : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8E21B4D7-3F9C-4A6E-B05D-7C1A2E9F4B38}"};
  virtual Ref<IMims_MANXXDAT> MANXXDAT() = 0;
  virtual int MANXXDATCount() = 0;
  virtual int GetMANXXDATIndex() = 0;
  virtual void SetMANXXDATIndex(int Value) = 0;
  virtual Ref<IMims_CMPMAN> CMPMAN() = 0;
  virtual int CMPMANCount() = 0;
  virtual Ref<IMims_Product_Lookup_Results> DR() = 0;
  virtual int DRCount() = 0;
  virtual int GetDRIndex() = 0;
  virtual void SetDRIndex(int Value) = 0;
  virtual Ref<IMims_DrugImage> DRIM() = 0;
  virtual int DRIMCount() = 0;
  virtual int GetDRIMIndex() = 0;
  virtual void SetDRIMIndex(int Value) = 0;
  virtual Ref<IMims_GENMAN> GENMAN() = 0;
  virtual int GENMANCount() = 0;
  virtual int GetGENMANIndex() = 0;
  virtual void SetGENMANIndex(int Value) = 0;
  virtual Ref<IMims_MANBMDAT> MANBMDAT() = 0;
  virtual int MANBMDATCount() = 0;
  virtual int GetMANBMDATIndex() = 0;
  virtual void SetMANBMDATIndex(int Value) = 0;
  virtual Ref<IMims_MANIDDAT> MANIDDAT() = 0;
  virtual int MANIDDATCount() = 0;
  virtual int GetMANIDDATIndex() = 0;
  virtual void SetMANIDDATIndex(int Value) = 0;
  virtual Ref<IMims_SECTMAN> SECTMAN() = 0;
  virtual int SECTMANCount() = 0;
  virtual Ref<IMims_SUBMAN> SUBMAN() = 0;
  virtual int SUBMANCount() = 0;
};

// One abbreviated product: a PRODDAT row, its forms, their packs and the
// rows under those.
class IMims_Msg_AbbrevProduct : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C47A0E93-6B18-4D25-A9F2-5E83D1B70C64}"};
  virtual Ref<IMims_AB_PRODDAT> PRODDAT() = 0;
  virtual int PRODDATCount() = 0;
  virtual int GetPRODDATIndex() = 0;
  virtual void SetPRODDATIndex(int Value) = 0;
  virtual Ref<IMims_AB_CMPDAT> CMPDAT() = 0;
  virtual int CMPDATCount() = 0;
  virtual Ref<IMims_Product_Lookup_Results> DR() = 0;
  virtual int DRCount() = 0;
  virtual int GetDRIndex() = 0;
  virtual void SetDRIndex(int Value) = 0;
  virtual Ref<IMims_AB_SPORTDAT> SPORTDAT() = 0;
  virtual int SPORTDATCount() = 0;
  virtual Ref<IMims_AB_FORMDAT> FORMDAT() = 0;
  virtual int FORMDATCount() = 0;
  virtual int GetFORMDATIndex() = 0;
  virtual void SetFORMDATIndex(int Value) = 0;
  virtual Ref<IMims_AB_FOODDAT> FOODDAT() = 0;
  virtual int FOODDATCount() = 0;
  virtual Ref<IMims_AB_GENDAT> GENDAT() = 0;
  virtual int GENDATCount() = 0;
  virtual int GetGENDATIndex() = 0;
  virtual void SetGENDATIndex(int Value) = 0;
  virtual Ref<IMims_AB_PACKDAT> PACKDAT() = 0;
  virtual int PACKDATCount() = 0;
  virtual int GetPACKDATIndex() = 0;
  virtual void SetPACKDATIndex(int Value) = 0;
  virtual Ref<IMims_AB_PPSDAT> PPSDAT() = 0;
  virtual int PPSDATCount() = 0;
  // Held and answered; no key reads it.
  virtual int GetPPSDATIndex() = 0;
  virtual void SetPPSDATIndex(int Value) = 0;
  virtual Ref<IMims_AB_EQUIVDAT> EQUIVDAT() = 0;
  virtual int EQUIVDATCount() = 0;
  virtual int GetEQUIVDATIndex() = 0;
  virtual void SetEQUIVDATIndex(int Value) = 0;
  virtual Ref<IMims_AB_TGPDAT> TGPDAT() = 0;
  virtual int TGPDATCount() = 0;
  virtual Ref<IMims_AB_INDDAT> INDDAT() = 0;
  virtual int INDDATCount() = 0;
  virtual int GetINDDATIndex() = 0;
  virtual void SetINDDATIndex(int Value) = 0;
  virtual Ref<IMims_SUPP_StreamlinedAuthority> INKSTREAMLINEDAUTHORITY() = 0;
  virtual int INKSTREAMLINEDAUTHORITYCount() = 0;
  virtual int GetINKSTREAMLINEDAUTHORITYIndex() = 0;
  virtual void SetINKSTREAMLINEDAUTHORITYIndex(int Value) = 0;
  virtual Ref<IMims_AB_ACTIVECOMPOSITION> ACTIVECOMPOSITION() = 0;
  virtual int ACTIVECOMPOSITIONCount() = 0;
  virtual int GetACTIVECOMPOSITIONIndex() = 0;
  virtual void SetACTIVECOMPOSITIONIndex(int Value) = 0;
};

// The product look-up rows (DR) at the top of a reply.
class IMimsDrugResults : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2F8D6B15-E4A3-4C97-8B60-D1A57E3C9F22}"};
  virtual int GetDrugIndex() = 0;
  virtual void SetDrugIndex(int Value) = 0;
  virtual Ref<IMims_Product_Lookup_Results> GetDrug_Result() = 0;
  virtual int GetDrug_Result_Count() = 0;
};

// The table of contents: SECTMAN rows and their SUBMAN rows.
class IMimsTableOfContents : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9A4C1E68-5B27-4F3D-A1E9-6C08B2D5F7A3}"};
  virtual Ref<IMims_SECTMAN> Section() = 0;
  virtual int SectionCount() = 0;
  virtual int GetSectionIndex() = 0;
  virtual void SetSectionIndex(int Value) = 0;
  virtual Ref<IMims_SUBMAN> Subsection() = 0;
  virtual int SubsectionCount() = 0;
  virtual int GetSubsectionIndex() = 0;
  virtual void SetSubsectionIndex(int Value) = 0;
};

class IMimsHandler : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E5B39D02-81C6-4A7F-9D34-0F6A2C8B1E57}"};
  virtual int GetMessageIndex() = 0;
  virtual Ref<IMims_Msg_FullProduct> FullProduct() = 0;
  virtual Ref<IMims_Msg_AbbrevProduct> AbbrevProduct() = 0;
  virtual Ref<IMimsMsg_DrugImage> DrugImage() = 0;
  virtual Ref<IMims_Header> Header() = 0;
  virtual int HeaderCount() = 0;
  virtual Ref<IMimsMsg_MANIDDAT_List> MANIDDATList() = 0;
  virtual bool HasAbbrevProduct() = 0;
  virtual bool HasFullProduct() = 0;
  // Parses the reply with the delimiters "|^~\&" whatever its MSH says,
  // checks it for server errors and selects message 0.
  virtual void LoadFromText(const std::string& Text) = 0;
  virtual void LoadFromStream(std::istream& In) = 0;
  virtual int MessageCount() = 0;
  virtual Ref<IMimsDrugResults> MIMS_DRUG_RESULTS() = 0;
  virtual Ref<IMimsTableOfContents> MIMS_TOC() = 0;
  // Matches message Index against "$$$MIMS"; the views keep their indexes.
  virtual void SelectMessage(int Index) = 0;
};

class TMimsMessage;

class TdmMimsHandler : public TebInterfacedObject,
                       public IMimsHandler,
                       public IMimsDrugResults,
                       public IMimsTableOfContents {
 public:
  TdmMimsHandler();
  ~TdmMimsHandler() override;

  int GetMessageIndex() override { return messageIndex_; }
  Ref<IMims_Msg_FullProduct> FullProduct() override;
  Ref<IMims_Msg_AbbrevProduct> AbbrevProduct() override;
  Ref<IMimsMsg_DrugImage> DrugImage() override;
  Ref<IMims_Header> Header() override;
  int HeaderCount() override;
  Ref<IMimsMsg_MANIDDAT_List> MANIDDATList() override;
  bool HasAbbrevProduct() override;
  bool HasFullProduct() override;
  void LoadFromText(const std::string& Text) override;
  void LoadFromStream(std::istream& In) override;
  int MessageCount() override;
  Ref<IMimsDrugResults> MIMS_DRUG_RESULTS() override { return this; }
  Ref<IMimsTableOfContents> MIMS_TOC() override { return this; }
  void SelectMessage(int Index) override;

  int GetDrugIndex() override;
  void SetDrugIndex(int Value) override;
  Ref<IMims_Product_Lookup_Results> GetDrug_Result() override;
  int GetDrug_Result_Count() override;

  Ref<IMims_SECTMAN> Section() override;
  int SectionCount() override;
  int GetSectionIndex() override;
  void SetSectionIndex(int Value) override;
  Ref<IMims_SUBMAN> Subsection() override;
  int SubsectionCount() override;
  int GetSubsectionIndex() override;
  void SetSubsectionIndex(int Value) override;

  // The row at a key of the current message; none raises
  // EHL7ParameterError.
  Ref<IInterface> RowAt(const std::string& Key);
  int CountAt(const std::string& Key);

  THL7Combo& GetHL7Combo() { return combo_; }
  THL7Map& GetHL7Map() { return map_; }

 private:
  void UseFixedDelimiters();
  void CheckMimsReply();
  template <class V>
  V* View(std::unique_ptr<TMimsMessage>& Slot);

  THL7Combo combo_;
  THL7Map map_;
  int messageIndex_ = 0;
  std::string drugIndex_ = "0", sectionIndex_ = "0", subsectionIndex_ = "0";
  std::unique_ptr<TMimsMessage> fullProduct_, abbrevProduct_, maniddatList_, drugImage_;
};

// Makes a handler, hands it to Handler, then loads Text; a load failure
// propagates and the caller's reference ends the handler.
void createMimsHandler(const std::string& Text, Ref<IMimsHandler>& Handler);

// The base of the message views: its counting is the handler's, and its
// indexes are kept as decimal text per table.
class TMimsMessage : public TebInterfacedObject {
 public:
  explicit TMimsMessage(TdmMimsHandler* Handler);
  virtual void Initialize() {}

 protected:
  std::string Index(const std::string& Table) const;
  int GetIndex(const std::string& Table) const;
  void SetIndex(const std::string& Table, int Value);
  template <class I>
  Ref<I> Row(const std::string& Key) {
    return As<I>(handler_->RowAt(Key));
  }
  int Count(const std::string& Key) { return handler_->CountAt(Key); }

  TdmMimsHandler* handler_;

 private:
  std::map<std::string, std::string> indexes_;
};

}  // namespace qv
