#include "forms/archetype_result_writer.h"

#include <mutex>

#include "config/framework_config.h"
#include "hl7/hl7_registrar.h"

namespace qv {

TArchetypeResultWriter::TArchetypeResultWriter(Ref<IArchetypeCollection> Collection)
    : collection_(std::move(Collection)), model_(std::make_unique<THL7EditingModel>()) {
  model_->NewResult();
  Ref<IArchetypeConfig> config = GetFrameworkConfig()->GetArchetypeConfig();
  language_ = config->GetDefaultLanguage();
  terminology_ = config->GetDefaultOntology();
  style_ = config->GetHL7Style();
  useHash_ = config->GetUseArchetypeHash();
  useATCodes_ = config->GetUseATCodes();
  useFullPath_ = config->GetUseFullPath();
  useRP_ = config->GetUseRPSegment();
}

TArchetypeResultWriter::~TArchetypeResultWriter() = default;

void TArchetypeResultWriter::NextObservationID(const Ref<IHL7CE>& CE) {
  CE->SetIdentifier(LineLOINCCode(NextLineNumber()));
  CE->SetNameOfCodingSystem("LN");
}

namespace {

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

TResultBuilderFactory& Factory() {
  static TResultBuilderFactory factory;
  return factory;
}

}  // namespace

Ref<IHL7ResultBuilder> NewArchetypeResultBuilder(const Ref<IArchetypeCollection>& Collection, int32_t Options) {
  TResultBuilderFactory factory;
  {
    std::lock_guard<std::mutex> hold(FactoryLock());
    factory = Factory();
  }
  if (factory) return factory(Collection, Options);
  return MakeRef<TArchetypeResultWriter>(Collection);
}

void SetResultBuilderFactory(TResultBuilderFactory NewFactory) {
  std::lock_guard<std::mutex> hold(FactoryLock());
  Factory() = std::move(NewFactory);
}

}  // namespace qv
