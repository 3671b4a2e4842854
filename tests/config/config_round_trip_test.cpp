// Every property of every configuration section, set and then read back
// through a fresh store over the same files: a setter that writes another
// key than its getter reads, or into the other storage, shows here.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <type_traits>

#include "config/archetype_config.h"
#include "config/database_config.h"
#include "config/editing_config.h"
#include "config/framework_config.h"
#include "config/general_config.h"
#include "config/identity_config.h"
#include "config/image_config.h"
#include "config/messaging_config.h"
#include "config/output_config.h"
#include "config/upgrade_config.h"
#include "config_test_support.h"

namespace qv {
namespace {

using C = IFrameworkConfig;
using test::ConfigTest;
using test::TTestFramework;

// One row of the table: a label and two closures. The closures take the root as an argument
// instead of capturing one, which lets the same row run against config_ and then against a root
// built over fresh storage. Rows are filled by brace lists in member order, so the order of name,
// stored, read and change is part of the contract. The last two have the same type, and swapping
// them would still compile while reads turned into writes.
struct TProperty {
  // Written as Section.Property and used only in failure messages. Nothing ties it to the
  // functions in the same row, so a row copied for a new property needs its text changed by hand,
  // or a failure would point to the wrong place.
  std::string name;
  // False for a property the section keeps in memory only.
  bool stored = true;
  // Reads the value as text.
  std::function<std::string(C&)> read;
  // Writes a value unlike the one read now and answers it as text.
  std::function<std::string(C&)> change;
};

template <class I>
using TSection = Ref<I> (C::*)();

// Marks a row built by P as one that is not expected to survive into fresh storage. It wraps the
// finished row, so it works for whatever value type P was called with, and the loop still checks
// that the value reads back through the root that took it.
TProperty InMemory(TProperty p) {
  // P fills stored with true, so it has to be turned off afterwards. The parameter is a copy of
  // the caller's row, and changing it touches nothing else.
  p.stored = false;
  return p;
}

// P is overloaded by value type, and the signatures of the getter and setter choose the overload,
// so a table row looks the same whether it holds a switch, a number or a text. The match is exact:
// a const getter, or a setter taking its argument in another way, fits no overload and stops the
// build instead of being converted quietly. This one serves switches.
template <class I>
TProperty P(TSection<I> section, bool (I::*get)(), void (I::*set)(bool), const char* name) {
  // The closures copy the three member pointers, so they stay valid after P has returned. The
  // section is fetched again from the given root on each read, and nothing is remembered from an
  // earlier call. The temporary Ref lives to the end of the full expression, which keeps the
  // section alive while the getter runs. The inner parentheses are needed because .* binds more
  // loosely than a call.
  return {name, true, [=](C& c) { return std::string(((*(c.*section)()).*get)() ? "1" : "0"); },
          [=](C& c) {
            // One Ref is held for both the look at the present value and the write. Some sections,
            // the order section for one, are made anew on each call, so fetching twice could mean
            // working on two objects.
            Ref<I> s = (c.*section)();
            // Flips whatever is there, so the test needs no knowledge of defaults. A switch that
            // starts as true is written as false and expected back as "0". Writing a fixed true
            // would prove nothing for that switch, since a setter that stored nothing would still
            // seem to work.
            const bool v = !((*s).*get)();
            ((*s).*set)(v);
            // Answers the value that was meant to be written and does not ask the getter for it.
            // The caller compares this text with a later read, so taking it from the getter would
            // hide a setter that had no effect. The form must stay the same "1" or "0" that the
            // read closure gives.
            return std::string(v ? "1" : "0");
          }};
}

// The overload for 32-bit whole numbers. An enumeration accessor does not land here even though
// its values are numbers, because pointers to member functions are matched on their exact types
// without conversion.
template <class I>
TProperty P(TSection<I> section, int32_t (I::*get)(), void (I::*set)(int32_t), const char* name) {
  // The decimal text on this side and in the change closure comes from the same std::to_string, so
  // equal numbers give equal texts, and a failure message shows the plain number.
  return {name, true, [=](C& c) { return std::to_string(((*(c.*section)()).*get)()); },
          [=](C& c) {
            // Kept for the read and the write that follow, so that both act on the same section
            // object.
            Ref<I> s = (c.*section)();
            // Picks a number that differs from the present one: a property at 0 or 60 gets 7, and
            // one already at 7 gets 8. Whichever is chosen has to come back unchanged, so a
            // property whose setter limits its range must let both 7 and 8 through, or it needs a
            // closure pair of its own.
            const int32_t v = ((*s).*get)() == 7 ? 8 : 7;
            ((*s).*set)(v);
            // The chosen number itself goes back, not what the section made of it, so a setter
            // that rounds or limits its argument shows up as a mismatch in the first comparison.
            return std::to_string(v);
          }};
}

// The overload for texts, and the only one with an optional last argument. A row may pass its own
// value where the property expects a certain form, as the two address rows of the email section
// do. The other text rows take the default. The getter must answer by value and the setter take a
// const reference, or the row does not match.
template <class I>
TProperty P(TSection<I> section, std::string (I::*get)(), void (I::*set)(const std::string&), const char* name,
            const std::string& value = "Changed7/") {
  // Although value is a reference parameter, [=] puts a copy of the string itself into the change
  // closure. Capturing by reference instead would leave that closure pointing at the temporary
  // made for the default argument, which is gone once the row has been built and long before the
  // loop calls it.
  return {name, true, [=](C& c) { return ((*(c.*section)()).*get)(); },
          [=](C& c) {
            Ref<I> s = (c.*section)();
            // By default a folder's form, which the folder properties keep as
            // it is.
            const std::string v = ((*s).*get)() == value ? "x" + value : value;
            ((*s).*set)(v);
            // The comparison is made on the exact characters. A property that trims, completes or
            // otherwise tidies its text needs a value that is already in its tidy form, since the
            // text answered here is the one before any such change.
            return v;
          }};
}

// Dates and reals: a whole day, which every stored form keeps.
template <class I>
TProperty P(TSection<I> section, double (I::*get)(), void (I::*set)(double), const char* name) {
  // std::to_string writes a double with six decimals, so 45000 reads as "45000.000000". Both sides
  // use it, and differences smaller than the sixth decimal would not be seen, which does not
  // matter for whole numbers.
  return {name, true, [=](C& c) { return std::to_string(((*(c.*section)()).*get)()); },
          [=](C& c) {
            // The same section object serves the comparison and the write below, as in the other
            // overloads.
            Ref<I> s = (c.*section)();
            // Comparing doubles with == is sound here, since 45000 and 45001 are both held
            // exactly. A property at 0 or at some day with a fraction gets 45000, and one that
            // already holds 45000 gets 45001. A value with a time of day could lose its last
            // digits in a text form and then differ for reasons that have nothing to do with the
            // key it is stored under.
            const double v = ((*s).*get)() == 45000 ? 45001 : 45000;
            ((*s).*set)(v);
            // Formatted from the number handed to the setter, so a date that slips by a day on its
            // way through the store no longer matches.
            return std::to_string(v);
          }};
}

// The overload for enumerations of any type, with E taken from the getter and the setter together.
// The unnamed last parameter admits E only if it is an enumeration. Without that limit a getter of
// an unsupported plain type, such as a 64-bit number, could be pressed through int here, where now
// the row fails to compile and asks for an overload of its own.
template <class I, class E, class = std::enable_if_t<std::is_enum_v<E>>>
TProperty P(TSection<I> section, E (I::*get)(), void (I::*set)(E), const char* name) {
  // The value goes through int because std::to_string knows nothing of enumerations, and a scoped
  // one would not convert by itself. A failure message therefore shows the ordinal of the value
  // and not its name.
  return {name, true, [=](C& c) { return std::to_string(int(((*(c.*section)()).*get)())); },
          [=](C& c) {
            // Fetched once, so that the ordinal examined on the next line and the write after it
            // belong to one section object.
            Ref<I> s = (c.*section)();
            // Moves between the ordinals 0 and 1: a property at 1 goes to 0, and one at 0, 2 or
            // higher goes to 1. An enumeration used in the table therefore needs meaningful
            // members at both numbers. If one of them had no stored form, the property could read
            // back as its default and the row would fail although its key was right.
            const E v = static_cast<E>(int(((*s).*get)()) == 1 ? 0 : 1);
            ((*s).*set)(v);
            // The same cast to int as in the read closure, so the two texts can be compared
            // directly.
            return std::to_string(int(v));
          }};
}

// A list read into a pointer, written from a reference.
template <class I>
TProperty P(TSection<I> section, void (I::*get)(std::vector<std::string>*),
            void (I::*set)(const std::vector<std::string>&), const char* name) {
  auto joined = [](const std::vector<std::string>& items) {
    std::string t;
    // The items keep their order, so a store that gives back the right addresses in another order
    // is reported as a mismatch.
    for (const std::string& i : items) t += i + "|";
    return t;
  };
  // Reads the current list as text. It is named because it has two uses: it becomes the read
  // closure of the row, and the change closure calls it to see what is there now. It captures
  // joined and the member pointers by copy, and so can be copied freely itself.
  auto text = [=](C& c) {
    // A new, empty list for each call. The getter is handed a pointer to fill, and starting from
    // empty gives the same result whether it replaces the contents or adds to them.
    std::vector<std::string> items;
    ((*(c.*section)()).*get)(&items);
    // The text is built after the getter has filled the list, and it is an independent copy, so
    // nothing refers to items once the call is over.
    return joined(items);
  };
  // text is copied twice, once as the read closure and once into the change closure. The row
  // therefore holds everything it needs and does not depend on the locals of P.
  return {name, true, text, [=](C& c) {
            // The items contain no comma, blank, quote or bar, so neither a separated stored form
            // nor the joined text can split them in the wrong place. The two lists differ in
            // length as well as in content, so changing from one to the other also shows whether
            // items of the longer list are left behind.
            const std::vector<std::string> two{"10.0.0.7", "10.0.0.8"}, one{"10.0.0.9"};
            // Chooses the list that is not stored at present: an empty or unrelated list is
            // replaced by the two addresses, and those two by the single one. Both choices are
            // const locals of the same type, so v refers to one of them without a copy. Unlike the
            // single-value overloads, the look and the write each fetch the section from the root,
            // so what the look sees must come from the store.
            const std::vector<std::string>& v = text(c) == joined(two) ? one : two;
            ((*(c.*section)()).*set)(v);
            // Joined from the chosen list while the locals it refers to still exist. The result is
            // a string of its own and may safely leave the closure.
            return joined(v);
          }};
}

// The properties of one provider of the printing choices.
template <class V, class A>
TProperty Provider(V (IProviderPrint::*get)(int32_t), void (IProviderPrint::*set)(int32_t, A), const char* name) {
  // Writes a value of either type used by the provider rows. A stream without boolalpha prints a
  // bool as 1 or 0, and a string prints as itself, so one function covers both. V comes from the
  // getter and A from the setter, deduced apart because a setter may take its text by const
  // reference where the getter answers it by value.
  auto asText = [](const V& v) {
    std::ostringstream t;
    t << v;
    // The stream is local to the call, so no formatting state passes from one value to the next.
    return t.str();
  };
  // These accessors take a provider number as well, which is why they do not fit the overloads of
  // P. The number 3 is arbitrary but has to be the same in the read and in the change, otherwise
  // the row would write one provider's entry and read another's. The section getter is also fixed,
  // so rows pass only the accessor pair and the label.
  return {name, true, [=](C& c) { return asText(((*c.GetProviderPrint()).*get)(3)); },
          [=](C& c) {
            // Declared before the branches because each of them would otherwise have its own
            // scope, and the write after them needs the result. The braces give it a defined
            // starting value, false or empty text, though both branches overwrite it.
            V v{};
            // The choice has to be made at compile time. With a plain if both branches would be
            // compiled for each V, and neither the negation of a string nor the comparison of a
            // bool with a text literal is valid. A switch that is off is turned on. A text that is
            // empty or anything else becomes "Set7", and one that is already "Set7" becomes
            // "Set8".
            if constexpr (std::is_same_v<V, bool>) v = !((*c.GetProviderPrint()).*get)(3);
            else v = ((*c.GetProviderPrint()).*get)(3) == "Set7" ? "Set8" : "Set7";
            ((*c.GetProviderPrint()).*set)(3, v);
            // Made from the value passed to the setter with the same function the read closure
            // uses, so a difference comes from the store and not from the formatting.
            return asText(v);
          }};
}

// Walks the table on a single config_, so values written by earlier rows stay in place while later
// rows run, and each row is judged directly after its own change. Nothing lists the properties of
// the interfaces automatically, which means that a property added to a section is covered only
// once it also has a row here.
TEST_F(ConfigTest, EveryPropertyReadsBackThroughAFreshStore) {
  // The compiler checks that section, getter and setter belong together and picks the helper from
  // their types, but it cannot tell whether the getter and setter name the same property, nor
  // whether the label fits. Most rows may stand in any order. The label index is the exception: it
  // lives in memory only, so a fresh root would not know of the change and would look for label
  // properties in a different set than config_ had written to.
  const TProperty properties[] = {
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetDefaultOntology, &IArchetypeConfig::SetDefaultOntology,
        "ArchetypeConfig.DefaultOntology"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetAddPITDisplay, &IArchetypeConfig::SetAddPITDisplay,
        "ArchetypeConfig.AddPITDisplay"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetDefaultLanguage, &IArchetypeConfig::SetDefaultLanguage,
        "ArchetypeConfig.DefaultLanguage"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetLevelOfDetail, &IArchetypeConfig::SetLevelOfDetail,
        "ArchetypeConfig.LevelOfDetail"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetUseArchetypeHash, &IArchetypeConfig::SetUseArchetypeHash,
        "ArchetypeConfig.UseArchetypeHash"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetUseATCodes, &IArchetypeConfig::SetUseATCodes,
        "ArchetypeConfig.UseATCodes"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetUseFullPath, &IArchetypeConfig::SetUseFullPath,
        "ArchetypeConfig.UseFullPath"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetUseRepository, &IArchetypeConfig::SetUseRepository,
        "ArchetypeConfig.UseRepository"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetUseRPSegment, &IArchetypeConfig::SetUseRPSegment,
        "ArchetypeConfig.UseRPSegment"),
      P(&C::GetSnomedConfig, &ISnomedConfig::GetTablePath, &ISnomedConfig::SetTablePath, "SnomedConfig.TablePath"),
      P(&C::GetSnomedConfig, &ISnomedConfig::GetUseEmbedded, &ISnomedConfig::SetUseEmbedded,
        "SnomedConfig.UseEmbedded"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetDateFormat, &IHTMLConfig::SetDateFormat, "HTMLConfig.DateFormat"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetAllowOpenWithExternalRTFEditor,
        &IHTMLConfig::SetAllowOpenWithExternalRTFEditor, "HTMLConfig.AllowOpenWithExternalRTFEditor"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetDateSeparator, &IHTMLConfig::SetDateSeparator,
        "HTMLConfig.DateSeparator"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetTerminalMode, &IHTMLConfig::SetTerminalMode, "HTMLConfig.TerminalMode"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetHighlightPatientsUnder18, &IHTMLConfig::SetHighlightPatientsUnder18,
        "HTMLConfig.HighlightPatientsUnder18"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetHighlightSubID, &IHTMLConfig::SetHighlightSubID,
        "HTMLConfig.HighlightSubID"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetPDFViewerImplementer, &IHTMLConfig::SetPDFViewerImplementer,
        "HTMLConfig.PDFViewerImplementer"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetPrintBackground, &IHTMLConfig::SetPrintBackground,
        "HTMLConfig.PrintBackground"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetRawDateFormat, &IHTMLConfig::SetRawDateFormat,
        "HTMLConfig.RawDateFormat"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetRawTimeFormat, &IHTMLConfig::SetRawTimeFormat,
        "HTMLConfig.RawTimeFormat"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetAltColor, &IHTMLConfig::SetAltColor, "HTMLConfig.AltColor"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetModifiedColor, &IHTMLConfig::SetModifiedColor,
        "HTMLConfig.ModifiedColor"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetButtonImages, &IHTMLConfig::SetButtonImages, "HTMLConfig.ButtonImages"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetUseNHSHeaders, &IHTMLConfig::SetUseNHSHeaders,
        "HTMLConfig.UseNHSHeaders"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetShowPrefix, &IHTMLConfig::SetShowPrefix, "HTMLConfig.ShowPrefix"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetShowTimezone, &IHTMLConfig::SetShowTimezone, "HTMLConfig.ShowTimezone"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetTimeFormat, &IHTMLConfig::SetTimeFormat, "HTMLConfig.TimeFormat"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetTimeSeparator, &IHTMLConfig::SetTimeSeparator,
        "HTMLConfig.TimeSeparator"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetUseAltColor, &IHTMLConfig::SetUseAltColor, "HTMLConfig.UseAltColor"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetAlternateView, &IHTMLConfig::SetAlternateView,
        "HTMLConfig.AlternateView"),
      P(&C::GetHTMLConfig, &IHTMLConfig::GetAlternateViewRef, &IHTMLConfig::SetAlternateViewRef,
        "HTMLConfig.AlternateViewRef"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetDatabasePassword,
        &IDBMaintenanceConfig::SetDatabasePassword, "DBMaintenanceConfig.DatabasePassword"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetDatabaseUsername,
        &IDBMaintenanceConfig::SetDatabaseUsername, "DBMaintenanceConfig.DatabaseUsername"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetDisableDBAutoUpgrade,
        &IDBMaintenanceConfig::SetDisableDBAutoUpgrade, "DBMaintenanceConfig.DisableDBAutoUpgrade"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastAlternateBackupFileName,
        &IDBMaintenanceConfig::SetLastAlternateBackupFileName, "DBMaintenanceConfig.LastAlternateBackupFileName"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastAlternateBackupServer,
        &IDBMaintenanceConfig::SetLastAlternateBackupServer, "DBMaintenanceConfig.LastAlternateBackupServer"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastBackupFileName,
        &IDBMaintenanceConfig::SetLastBackupFileName, "DBMaintenanceConfig.LastBackupFileName"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastBackupServer,
        &IDBMaintenanceConfig::SetLastBackupServer, "DBMaintenanceConfig.LastBackupServer"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastRestoredDBFilename,
        &IDBMaintenanceConfig::SetLastRestoredDBFilename, "DBMaintenanceConfig.LastRestoredDBFilename"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastRestoredServer,
        &IDBMaintenanceConfig::SetLastRestoredServer, "DBMaintenanceConfig.LastRestoredServer"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetMaxDaysBetweenBackupAndRestoreInline,
        &IDBMaintenanceConfig::SetMaxDaysBetweenBackupAndRestoreInline,
        "DBMaintenanceConfig.MaxDaysBetweenBackupAndRestoreInline"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetMigrationBackupPath,
        &IDBMaintenanceConfig::SetMigrationBackupPath, "DBMaintenanceConfig.MigrationBackupPath"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetMigrationPath, &IDBMaintenanceConfig::SetMigrationPath,
        "DBMaintenanceConfig.MigrationPath"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetMigrationDeleteStrategy,
        &IDBMaintenanceConfig::SetMigrationDeleteStrategy, "DBMaintenanceConfig.MigrationDeleteStrategy"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetMigrationIsClassicServer,
        &IDBMaintenanceConfig::SetMigrationIsClassicServer, "DBMaintenanceConfig.MigrationIsClassicServer"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetMigrationServer,
        &IDBMaintenanceConfig::SetMigrationServer, "DBMaintenanceConfig.MigrationServer"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetOverrideRFMSettings,
        &IDBMaintenanceConfig::SetOverrideRFMSettings, "DBMaintenanceConfig.OverrideRFMSettings"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetSourceBackupPath,
        &IDBMaintenanceConfig::SetSourceBackupPath, "DBMaintenanceConfig.SourceBackupPath"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetSourceDeleteStrategy,
        &IDBMaintenanceConfig::SetSourceDeleteStrategy, "DBMaintenanceConfig.SourceDeleteStrategy"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetSourceIsClassicServer,
        &IDBMaintenanceConfig::SetSourceIsClassicServer, "DBMaintenanceConfig.SourceIsClassicServer"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetTargetBackupPath,
        &IDBMaintenanceConfig::SetTargetBackupPath, "DBMaintenanceConfig.TargetBackupPath"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetTargetDatabasePath,
        &IDBMaintenanceConfig::SetTargetDatabasePath, "DBMaintenanceConfig.TargetDatabasePath"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetTargetDeleteStrategy,
        &IDBMaintenanceConfig::SetTargetDeleteStrategy, "DBMaintenanceConfig.TargetDeleteStrategy"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetTargetIsClassicServer,
        &IDBMaintenanceConfig::SetTargetIsClassicServer, "DBMaintenanceConfig.TargetIsClassicServer"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetTargetServer, &IDBMaintenanceConfig::SetTargetServer,
        "DBMaintenanceConfig.TargetServer"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetExtProg,
        &IDemographicsConnectorConfig::SetExtProg, "DemographicsConnectorConfig.ExtProg"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetDBDir,
        &IDemographicsConnectorConfig::SetDBDir, "DemographicsConnectorConfig.DBDir"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetHL7Server,
        &IDemographicsConnectorConfig::SetHL7Server, "DemographicsConnectorConfig.HL7Server"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetParadoxNetDir,
        &IDemographicsConnectorConfig::SetParadoxNetDir, "DemographicsConnectorConfig.ParadoxNetDir"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetSource,
        &IDemographicsConnectorConfig::SetSource, "DemographicsConnectorConfig.Source"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetSQLBlankPassword,
        &IDemographicsConnectorConfig::SetSQLBlankPassword, "DemographicsConnectorConfig.SQLBlankPassword"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetSQLDatabaseName,
        &IDemographicsConnectorConfig::SetSQLDatabaseName, "DemographicsConnectorConfig.SQLDatabaseName"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetSQLPassword,
        &IDemographicsConnectorConfig::SetSQLPassword, "DemographicsConnectorConfig.SQLPassword"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetSQLServer,
        &IDemographicsConnectorConfig::SetSQLServer, "DemographicsConnectorConfig.SQLServer"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetSQLUsername,
        &IDemographicsConnectorConfig::SetSQLUsername, "DemographicsConnectorConfig.SQLUsername"),
      P(&C::GetDemographicsConnectorConfig, &IDemographicsConnectorConfig::GetSQLUseNTSecurity,
        &IDemographicsConnectorConfig::SetSQLUseNTSecurity, "DemographicsConnectorConfig.SQLUseNTSecurity"),
      P(&C::GetScanReportsConfig, &IScanReportsConfig::GetScanSavePath, &IScanReportsConfig::SetScanSavePath,
        "ScanReportsConfig.ScanSavePath"),
      P(&C::GetScanReportsConfig, &IScanReportsConfig::GetScanArchivePath, &IScanReportsConfig::SetScanArchivePath,
        "ScanReportsConfig.ScanArchivePath"),
      P(&C::GetScanReportsConfig, &IScanReportsConfig::GetScanMaxImageSize, &IScanReportsConfig::SetScanMaxImageSize,
        "ScanReportsConfig.ScanMaxImageSize"),
      P(&C::GetTickerConfig, &ITickerConfig::GetActive, &ITickerConfig::SetActive, "TickerConfig.Active"),
      P(&C::GetTickerConfig, &ITickerConfig::GetAutoHide, &ITickerConfig::SetAutoHide, "TickerConfig.AutoHide"),
      P(&C::GetTickerConfig, &ITickerConfig::GetAwaitingApproval, &ITickerConfig::SetAwaitingApproval,
        "TickerConfig.AwaitingApproval"),
      P(&C::GetTickerConfig, &ITickerConfig::GetInterval, &ITickerConfig::SetInterval, "TickerConfig.Interval"),
      P(&C::GetTickerConfig, &ITickerConfig::GetNameFormat, &ITickerConfig::SetNameFormat, "TickerConfig.NameFormat"),
      P(&C::GetTickerConfig, &ITickerConfig::GetSleep, &ITickerConfig::SetSleep, "TickerConfig.Sleep"),
      P(&C::GetTickerConfig, &ITickerConfig::GetSpeed, &ITickerConfig::SetSpeed, "TickerConfig.Speed"),
      P(&C::GetEditingDefaults, &IEditingDefaults::GetAreaCode, &IEditingDefaults::SetAreaCode,
        "EditingDefaults.AreaCode"),
      P(&C::GetEditingDefaults, &IEditingDefaults::GetCountryCode, &IEditingDefaults::SetCountryCode,
        "EditingDefaults.CountryCode"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetClinicalArea, &IHL7EditingConfig::SetClinicalArea,
        "HL7EditingConfig.ClinicalArea"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetAllowEHREdit, &IHL7EditingConfig::SetAllowEHREdit,
        "HL7EditingConfig.AllowEHREdit"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetAppendSenderAddress,
        &IHL7EditingConfig::SetAppendSenderAddress, "HL7EditingConfig.AppendSenderAddress"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetCaptureAsREF, &IHL7EditingConfig::SetCaptureAsREF,
        "HL7EditingConfig.CaptureAsREF"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetDefaultSendingXCN, &IHL7EditingConfig::SetDefaultSendingXCN,
        "HL7EditingConfig.DefaultSendingXCN"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetExtractAddresses, &IHL7EditingConfig::SetExtractAddresses,
        "HL7EditingConfig.ExtractAddresses"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetNotForRelease, &IHL7EditingConfig::SetNotForRelease,
        "HL7EditingConfig.NotForRelease"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetMedicationHeader, &IHL7EditingConfig::SetMedicationHeader,
        "HL7EditingConfig.MedicationHeader"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetMSWordDisableMergingFieldData,
        &IHL7EditingConfig::SetMSWordDisableMergingFieldData, "HL7EditingConfig.MSWordDisableMergingFieldData"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetMSWordPromptNewMessageOnFilenameChange,
        &IHL7EditingConfig::SetMSWordPromptNewMessageOnFilenameChange,
        "HL7EditingConfig.MSWordPromptNewMessageOnFilenameChange"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetMSWordSaveHL7HeadersInRTF,
        &IHL7EditingConfig::SetMSWordSaveHL7HeadersInRTF, "HL7EditingConfig.MSWordSaveHL7HeadersInRTF"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetPastHistoryHeader, &IHL7EditingConfig::SetPastHistoryHeader,
        "HL7EditingConfig.PastHistoryHeader"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetPatientClass, &IHL7EditingConfig::SetPatientClass,
        "HL7EditingConfig.PatientClass"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetPreview, &IHL7EditingConfig::SetPreview,
        "HL7EditingConfig.Preview"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetReportName, &IHL7EditingConfig::SetReportName,
        "HL7EditingConfig.ReportName"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetSaveDemographics, &IHL7EditingConfig::SetSaveDemographics,
        "HL7EditingConfig.SaveDemographics"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetSentMessageDir, &IHL7EditingConfig::SetSentMessageDir,
        "HL7EditingConfig.SentMessageDir"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetUseLoggedInUser, &IHL7EditingConfig::SetUseLoggedInUser,
        "HL7EditingConfig.UseLoggedInUser"),
      P(&C::GetHL7EditingConfig, &IHL7EditingConfig::GetUsePracticeName, &IHL7EditingConfig::SetUsePracticeName,
        "HL7EditingConfig.UsePracticeName"),
      P(&C::GetCaptureMessage, &ICaptureMessage::GetCaptureRTFOff, &ICaptureMessage::SetCaptureRTFOff,
        "CaptureMessage.CaptureRTFOff"),
      P(&C::GetCaptureMessage, &ICaptureMessage::GetHotKey, &ICaptureMessage::SetHotKey, "CaptureMessage.HotKey"),
      P(&C::GetCaptureMessage, &ICaptureMessage::GetSearchString, &ICaptureMessage::SetSearchString,
        "CaptureMessage.SearchString"),
      P(&C::GetServerEventsConfig, &IServerEventsConfig::GetExportNewAsXML, &IServerEventsConfig::SetExportNewAsXML,
        "ServerEventsConfig.ExportNewAsXML"),
      P(&C::GetServerEventsConfig, &IServerEventsConfig::GetFaxNonRoutable, &IServerEventsConfig::SetFaxNonRoutable,
        "ServerEventsConfig.FaxNonRoutable"),
      P(&C::GetServerEventsConfig, &IServerEventsConfig::GetPrintNonRoutable,
        &IServerEventsConfig::SetPrintNonRoutable, "ServerEventsConfig.PrintNonRoutable"),
      P(&C::GetServerEventsConfig, &IServerEventsConfig::GetSaveZDLAsORU, &IServerEventsConfig::SetSaveZDLAsORU,
        "ServerEventsConfig.SaveZDLAsORU"),
      P(&C::GetServerEventsConfig, &IServerEventsConfig::GetSaveREFAsORU, &IServerEventsConfig::SetSaveREFAsORU,
        "ServerEventsConfig.SaveREFAsORU"),
      P(&C::GetServerEventsConfig, &IServerEventsConfig::GetXMLExportFolder, &IServerEventsConfig::SetXMLExportFolder,
        "ServerEventsConfig.XMLExportFolder"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetLogLevel, &IGeneralConfig::SetLogLevel, "GeneralConfig.LogLevel"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetArchivePKISignedHL7Path,
        &IGeneralConfig::SetArchivePKISignedHL7Path,
        "GeneralConfig.ArchivePKISignedHL7Path"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetDefaultSTFLookupsToMaster,
        &IGeneralConfig::SetDefaultSTFLookupsToMaster, "GeneralConfig.DefaultSTFLookupsToMaster"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetServiceDependency, &IGeneralConfig::SetServiceDependency,
        "GeneralConfig.ServiceDependency"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetFileJPEG, &IGeneralConfig::SetFileJPEG, "GeneralConfig.FileJPEG"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetFileORM, &IGeneralConfig::SetFileORM, "GeneralConfig.FileORM"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetFileORU, &IGeneralConfig::SetFileORU, "GeneralConfig.FileORU"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetFileREF, &IGeneralConfig::SetFileREF, "GeneralConfig.FileREF"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetHTTPClientImplementation,
        &IGeneralConfig::SetHTTPClientImplementation, "GeneralConfig.HTTPClientImplementation"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetLogMaxParts, &IGeneralConfig::SetLogMaxParts,
        "GeneralConfig.LogMaxParts"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetLogMaxSize, &IGeneralConfig::SetLogMaxSize,
        "GeneralConfig.LogMaxSize"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetLogSetup, &IGeneralConfig::SetLogSetup, "GeneralConfig.LogSetup"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetMIMSImportCountry, &IGeneralConfig::SetMIMSImportCountry,
        "GeneralConfig.MIMSImportCountry"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetPreserveSendingFacilityInPITHeader,
        &IGeneralConfig::SetPreserveSendingFacilityInPITHeader, "GeneralConfig.PreserveSendingFacilityInPITHeader"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetPrintReportsWithShellWordProcessor,
        &IGeneralConfig::SetPrintReportsWithShellWordProcessor, "GeneralConfig.PrintReportsWithShellWordProcessor"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetSelectServerAtLogon, &IGeneralConfig::SetSelectServerAtLogon,
        "GeneralConfig.SelectServerAtLogon"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetServiceIdentifier, &IGeneralConfig::SetServiceIdentifier,
        "GeneralConfig.ServiceIdentifier"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetShowProviderIDInXCNInORUSetup,
        &IGeneralConfig::SetShowProviderIDInXCNInORUSetup, "GeneralConfig.ShowProviderIDInXCNInORUSetup"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetSMTPListener, &IGeneralConfig::SetSMTPListener,
        "GeneralConfig.SMTPListener"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetUseShortURL, &IGeneralConfig::SetUseShortURL,
        "GeneralConfig.UseShortURL"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetSQLLog, &IGeneralConfig::SetSQLLog, "GeneralConfig.SQLLog"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetStripHL7SignaturesForPMSDisplay,
        &IGeneralConfig::SetStripHL7SignaturesForPMSDisplay, "GeneralConfig.StripHL7SignaturesForPMSDisplay"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetStripRTFDisplay, &IGeneralConfig::SetStripRTFDisplay,
        "GeneralConfig.StripRTFDisplay"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetAllowUnsignedReferrals, &IGeneralConfig::SetAllowUnsignedReferrals,
        "GeneralConfig.AllowUnsignedReferrals"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetForceSigningService, &IGeneralConfig::SetForceSigningService,
        "GeneralConfig.ForceSigningService"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetBadRTF, &IGeneralConfig::SetBadRTF, "GeneralConfig.BadRTF"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetFirebirdDependencyService,
        &IGeneralConfig::SetFirebirdDependencyService, "GeneralConfig.FirebirdDependencyService"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetUseHL7HeaderSegments, &IGeneralConfig::SetUseHL7HeaderSegments,
        "GeneralConfig.UseHL7HeaderSegments"),
      P(&C::GetGeneralConfig, &IGeneralConfig::GetUseRTFDisplay, &IGeneralConfig::SetUseRTFDisplay,
        "GeneralConfig.UseRTFDisplay"),
      P(&C::GetOrderConfig, &IOrderConfig::GetAusClin, &IOrderConfig::SetAusClin, "OrderConfig.AusClin"),
      P(&C::GetOrderConfig, &IOrderConfig::GetAnyOrder, &IOrderConfig::SetAnyOrder, "OrderConfig.AnyOrder"),
      P(&C::GetOrderConfig, &IOrderConfig::GetAusPath, &IOrderConfig::SetAusPath, "OrderConfig.AusPath"),
      P(&C::GetOrderConfig, &IOrderConfig::GetAusRad, &IOrderConfig::SetAusRad, "OrderConfig.AusRad"),
      P(&C::GetOrderConfig, &IOrderConfig::GetOrderCustomAccept, &IOrderConfig::SetOrderCustomAccept,
        "OrderConfig.OrderCustomAccept"),
      P(&C::GetOrderConfig, &IOrderConfig::GetOrderAccept, &IOrderConfig::SetOrderAccept, "OrderConfig.OrderAccept"),
      P(&C::GetOrderConfig, &IOrderConfig::GetOrderCustom, &IOrderConfig::SetOrderCustom, "OrderConfig.OrderCustom"),
      P(&C::GetOrderConfig, &IOrderConfig::GetUseNehtaPathRequest, &IOrderConfig::SetUseNehtaPathRequest,
        "OrderConfig.UseNehtaPathRequest"),
      P(&C::GetPIDConfig, &IPIDConfig::GetAddressRetrieve, &IPIDConfig::SetAddressRetrieve,
        "PIDConfig.AddressRetrieve"),
      P(&C::GetPIDConfig, &IPIDConfig::GetPIDMaxID, &IPIDConfig::SetPIDMaxID, "PIDConfig.PIDMaxID"),
      P(&C::GetPIDConfig, &IPIDConfig::GetPhoneRetrieve, &IPIDConfig::SetPhoneRetrieve, "PIDConfig.PhoneRetrieve"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLPassword, &IComplianceConfig::SetAHMLPassword,
        "ComplianceConfig.AHMLPassword"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLPostIncomingMessages,
        &IComplianceConfig::SetAHMLPostIncomingMessages, "ComplianceConfig.AHMLPostIncomingMessages"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLPostOutgoingMessages,
        &IComplianceConfig::SetAHMLPostOutgoingMessages, "ComplianceConfig.AHMLPostOutgoingMessages"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfileAS4700_2,
        &IComplianceConfig::SetAHMLTestProfileAS4700_2, "ComplianceConfig.AHMLTestProfileAS4700_2"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfileHL7231,
        &IComplianceConfig::SetAHMLTestProfileHL7231, "ComplianceConfig.AHMLTestProfileHL7231"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfilePAGSIP,
        &IComplianceConfig::SetAHMLTestProfilePAGSIP, "ComplianceConfig.AHMLTestProfilePAGSIP"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfileRef47006,
        &IComplianceConfig::SetAHMLTestProfileRef47006, "ComplianceConfig.AHMLTestProfileRef47006"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfileRefHelnk,
        &IComplianceConfig::SetAHMLTestProfileRefHelnk, "ComplianceConfig.AHMLTestProfileRefHelnk"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfileRefHelk2,
        &IComplianceConfig::SetAHMLTestProfileRefHelk2, "ComplianceConfig.AHMLTestProfileRefHelk2"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfileRefAdrc,
        &IComplianceConfig::SetAHMLTestProfileRefAdrc, "ComplianceConfig.AHMLTestProfileRefAdrc"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLTestProfileRefNids,
        &IComplianceConfig::SetAHMLTestProfileRefNids, "ComplianceConfig.AHMLTestProfileRefNids"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetAHMLUsername, &IComplianceConfig::SetAHMLUsername,
        "ComplianceConfig.AHMLUsername"),
      P(&C::GetComplianceConfig, &IComplianceConfig::GetTestLogDirectory, &IComplianceConfig::SetTestLogDirectory,
        "ComplianceConfig.TestLogDirectory"),
      P(&C::GetGNUPGConfig, &IGNUPGConfig::GetDefaultKey, &IGNUPGConfig::SetDefaultKey, "GNUPGConfig.DefaultKey"),
      P(&C::GetGNUPGConfig, &IGNUPGConfig::GetKeyringFolder, &IGNUPGConfig::SetKeyringFolder,
        "GNUPGConfig.KeyringFolder"),
      P(&C::GetImageHandling, &IImageHandling::GetActive, &IImageHandling::SetActive, "ImageHandling.Active"),
      P(&C::GetImageHandling, &IImageHandling::GetEncryptionKey, &IImageHandling::SetEncryptionKey,
        "ImageHandling.EncryptionKey"),
      P(&C::GetImageHandling, &IImageHandling::GetEncryptionType, &IImageHandling::SetEncryptionType,
        "ImageHandling.EncryptionType"),
      P(&C::GetImageHandling, &IImageHandling::GetSavePath, &IImageHandling::SetSavePath, "ImageHandling.SavePath"),
      P(&C::GetImageImport, &IImageImport::GetBulkImageImportPath, &IImageImport::SetBulkImageImportPath,
        "ImageImport.BulkImageImportPath"),
      P(&C::GetImageImport, &IImageImport::GetDeleteFilesAfterImport, &IImageImport::SetDeleteFilesAfterImport,
        "ImageImport.DeleteFilesAfterImport"),
      P(&C::GetImageImport, &IImageImport::GetDeleteFolderAfterImport, &IImageImport::SetDeleteFolderAfterImport,
        "ImageImport.DeleteFolderAfterImport"),
      P(&C::GetImageImport, &IImageImport::GetSingleImageImportPath, &IImageImport::SetSingleImageImportPath,
        "ImageImport.SingleImageImportPath"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetDBFile, &IImageServerConfig::SetDBFile,
        "ImageServerConfig.DBFile"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetBackupImages, &IImageServerConfig::SetBackupImages,
        "ImageServerConfig.BackupImages"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetCompressImages, &IImageServerConfig::SetCompressImages,
        "ImageServerConfig.CompressImages"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetCompressionInitialQuality,
        &IImageServerConfig::SetCompressionInitialQuality, "ImageServerConfig.CompressionInitialQuality"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetCompressionMinQuality,
        &IImageServerConfig::SetCompressionMinQuality, "ImageServerConfig.CompressionMinQuality"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetCompressionStep, &IImageServerConfig::SetCompressionStep,
        "ImageServerConfig.CompressionStep"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetDefaultDataPort, &IImageServerConfig::SetDefaultDataPort,
        "ImageServerConfig.DefaultDataPort"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetDefaultPort, &IImageServerConfig::SetDefaultPort,
        "ImageServerConfig.DefaultPort"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetServerName, &IImageServerConfig::SetServerName,
        "ImageServerConfig.ServerName"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetDBVerbose, &IImageServerConfig::SetDBVerbose,
        "ImageServerConfig.DBVerbose"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetFTPVerbose, &IImageServerConfig::SetFTPVerbose,
        "ImageServerConfig.FTPVerbose"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetFTPBaseDir, &IImageServerConfig::SetFTPBaseDir,
        "ImageServerConfig.FTPBaseDir"),
      P(&C::GetImageServerConfig, &IImageServerConfig::GetImageQDir, &IImageServerConfig::SetImageQDir,
        "ImageServerConfig.ImageQDir"),
      P(&C::GetImageServerUsersConfig, &IImageServerUsersConfig::GetAllowAllConnections,
        &IImageServerUsersConfig::SetAllowAllConnections, "ImageServerUsersConfig.AllowAllConnections"),
      P(&C::GetImageServerUsersConfig, &IImageServerUsersConfig::GetUserList, &IImageServerUsersConfig::SetUserList,
        "ImageServerUsersConfig.UserList"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetDoctors, &IImageClientConfig::SetDoctors,
        "ImageClientConfig.Doctors"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetColumnVisibility, &IImageClientConfig::SetColumnVisibility,
        "ImageClientConfig.ColumnVisibility"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetColumnWidths, &IImageClientConfig::SetColumnWidths,
        "ImageClientConfig.ColumnWidths"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetExamDate, &IImageClientConfig::SetExamDate,
        "ImageClientConfig.ExamDate"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetHeight, &IImageClientConfig::SetHeight,
        "ImageClientConfig.Height"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetImageWidth, &IImageClientConfig::SetImageWidth,
        "ImageClientConfig.ImageWidth"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetLeft, &IImageClientConfig::SetLeft,
        "ImageClientConfig.Left"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetMedicalProcedure, &IImageClientConfig::SetMedicalProcedure,
        "ImageClientConfig.MedicalProcedure"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetPatientName, &IImageClientConfig::SetPatientName,
        "ImageClientConfig.PatientName"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetRememberServer, &IImageClientConfig::SetRememberServer,
        "ImageClientConfig.RememberServer"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetRoom, &IImageClientConfig::SetRoom,
        "ImageClientConfig.Room"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetStatus, &IImageClientConfig::SetStatus,
        "ImageClientConfig.Status"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetServerIP, &IImageClientConfig::SetServerIP,
        "ImageClientConfig.ServerIP"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetServerPort, &IImageClientConfig::SetServerPort,
        "ImageClientConfig.ServerPort"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetTop, &IImageClientConfig::SetTop, "ImageClientConfig.Top"),
      P(&C::GetImageClientConfig, &IImageClientConfig::GetWidth, &IImageClientConfig::SetWidth,
        "ImageClientConfig.Width"),
      P(&C::GetServerParameters, &IServerParameters::GetAddPITDisplayAlways,
        &IServerParameters::SetAddPITDisplayAlways, "ServerParameters.AddPITDisplayAlways"),
      P(&C::GetServerParameters, &IServerParameters::GetAutoCompleteXCN, &IServerParameters::SetAutoCompleteXCN,
        "ServerParameters.AutoCompleteXCN"),
      P(&C::GetServerParameters, &IServerParameters::GetTarnwickAck, &IServerParameters::SetTarnwickAck,
        "ServerParameters.TarnwickAck"),
      P(&C::GetServerParameters, &IServerParameters::GetExportAcks, &IServerParameters::SetExportAcks,
        "ServerParameters.ExportAcks"),
      P(&C::GetServerParameters, &IServerParameters::GetTarnwickExtAckFolder,
        &IServerParameters::SetTarnwickExtAckFolder, "ServerParameters.TarnwickExtAckFolder"),
      P(&C::GetServerParameters, &IServerParameters::GetTarnwickModifier, &IServerParameters::SetTarnwickModifier,
        "ServerParameters.TarnwickModifier"),
      P(&C::GetServerParameters, &IServerParameters::GetCheckRSD, &IServerParameters::SetCheckRSD,
        "ServerParameters.CheckRSD"),
      P(&C::GetServerParameters, &IServerParameters::GetConvertToPIT, &IServerParameters::SetConvertToPIT,
        "ServerParameters.ConvertToPIT"),
      P(&C::GetServerParameters, &IServerParameters::GetDetachHTMLDisplay, &IServerParameters::SetDetachHTMLDisplay,
        "ServerParameters.DetachHTMLDisplay"),
      P(&C::GetServerParameters, &IServerParameters::GetDetachPDFDisplay, &IServerParameters::SetDetachPDFDisplay,
        "ServerParameters.DetachPDFDisplay"),
      P(&C::GetServerParameters, &IServerParameters::GetDetachRTFDisplay, &IServerParameters::SetDetachRTFDisplay,
        "ServerParameters.DetachRTFDisplay"),
      P(&C::GetServerParameters, &IServerParameters::GetDisplayName, &IServerParameters::SetDisplayName,
        "ServerParameters.DisplayName"),
      P(&C::GetServerParameters, &IServerParameters::GetFilePrefix, &IServerParameters::SetFilePrefix,
        "ServerParameters.FilePrefix"),
      P(&C::GetServerParameters, &IServerParameters::GetGatewayBlobRouting, &IServerParameters::SetGatewayBlobRouting,
        "ServerParameters.GatewayBlobRouting"),
      P(&C::GetServerParameters, &IServerParameters::GetServerTypeValue, &IServerParameters::SetServerTypeValue,
        "ServerParameters.ServerTypeValue"),
      P(&C::GetServerParameters, &IServerParameters::GetMonitoredServers, &IServerParameters::SetMonitoredServers,
        "ServerParameters.MonitoredServers"),
      P(&C::GetServerParameters, &IServerParameters::GetNoKeepAlive, &IServerParameters::SetNoKeepAlive,
        "ServerParameters.NoKeepAlive"),
      P(&C::GetServerParameters, &IServerParameters::GetTarnwickPathologyDir,
        &IServerParameters::SetTarnwickPathologyDir, "ServerParameters.TarnwickPathologyDir"),
      P(&C::GetServerParameters, &IServerParameters::GetPITDrNameDisplayMode,
        &IServerParameters::SetPITDrNameDisplayMode, "ServerParameters.PITDrNameDisplayMode"),
      P(&C::GetServerParameters, &IServerParameters::GetPort, &IServerParameters::SetPort, "ServerParameters.Port"),
      P(&C::GetServerParameters, &IServerParameters::GetProcessRestAdminUploadXMLAckButDontProcess,
        &IServerParameters::SetProcessRestAdminUploadXMLAckButDontProcess,
        "ServerParameters.ProcessRestAdminUploadXMLAckButDontProcess"),
      P(&C::GetServerParameters, &IServerParameters::GetProcessRestAdminUploadXMLEnabled,
        &IServerParameters::SetProcessRestAdminUploadXMLEnabled, "ServerParameters.ProcessRestAdminUploadXMLEnabled"),
      P(&C::GetServerParameters, &IServerParameters::GetProcessRestAdminUploadXMLMaxSizeKB,
        &IServerParameters::SetProcessRestAdminUploadXMLMaxSizeKB,
        "ServerParameters.ProcessRestAdminUploadXMLMaxSizeKB"),
      P(&C::GetServerParameters, &IServerParameters::GetNumberOfProxyConnections,
        &IServerParameters::SetNumberOfProxyConnections, "ServerParameters.NumberOfProxyConnections"),
      P(&C::GetServerParameters, &IServerParameters::GetTarnwickRadiologyDir,
        &IServerParameters::SetTarnwickRadiologyDir, "ServerParameters.TarnwickRadiologyDir"),
      P(&C::GetServerParameters, &IServerParameters::GetRelayMFN, &IServerParameters::SetRelayMFN,
        "ServerParameters.RelayMFN"),
      P(&C::GetServerParameters, &IServerParameters::GetRouteToFile, &IServerParameters::SetRouteToFile,
        "ServerParameters.RouteToFile"),
      P(&C::GetServerParameters, &IServerParameters::GetRouteToFileFolder, &IServerParameters::SetRouteToFileFolder,
        "ServerParameters.RouteToFileFolder"),
      P(&C::GetServerParameters, &IServerParameters::GetRoutingPingTimeout, &IServerParameters::SetRoutingPingTimeout,
        "ServerParameters.RoutingPingTimeout"),
      P(&C::GetServerParameters, &IServerParameters::GetSaveORUInPathology, &IServerParameters::SetSaveORUInPathology,
        "ServerParameters.SaveORUInPathology"),
      P(&C::GetServerParameters, &IServerParameters::GetSaveRTFOnlyAsPIT, &IServerParameters::SetSaveRTFOnlyAsPIT,
        "ServerParameters.SaveRTFOnlyAsPIT"),
      P(&C::GetServerParameters, &IServerParameters::GetDoNotRegisterZDL, &IServerParameters::SetDoNotRegisterZDL,
        "ServerParameters.DoNotRegisterZDL"),
      P(&C::GetServerParameters, &IServerParameters::GetSlaveServers, &IServerParameters::SetSlaveServers,
        "ServerParameters.SlaveServers"),
      P(&C::GetServerParameters, &IServerParameters::GetSlaveServersUpdate, &IServerParameters::SetSlaveServersUpdate,
        "ServerParameters.SlaveServersUpdate"),
      P(&C::GetServerParameters, &IServerParameters::GetTimeZone, &IServerParameters::SetTimeZone,
        "ServerParameters.TimeZone"),
      P(&C::GetServerParameters, &IServerParameters::GetUseNexusProxy, &IServerParameters::SetUseNexusProxy,
        "ServerParameters.UseNexusProxy"),
      P(&C::GetServerParameters, &IServerParameters::GetValidateNumericOBX, &IServerParameters::SetValidateNumericOBX,
        "ServerParameters.ValidateNumericOBX"),
      P(&C::GetServerParameters, &IServerParameters::GetWebAccessAllowed, &IServerParameters::SetWebAccessAllowed,
        "ServerParameters.WebAccessAllowed"),
      P(&C::GetServerParameters, &IServerParameters::GetXCNDrNameDisplayFormat,
        &IServerParameters::SetXCNDrNameDisplayFormat, "ServerParameters.XCNDrNameDisplayFormat"),
      P(&C::GetServerParameters, &IServerParameters::GetRoutingDSC, &IServerParameters::SetRoutingDSC,
        "ServerParameters.RoutingDSC"),
      P(&C::GetServerParameters, &IServerParameters::GetSTFDSC, &IServerParameters::SetSTFDSC,
        "ServerParameters.STFDSC"),
      P(&C::GetServerParameters, &IServerParameters::GetSTFLastUpdateTime, &IServerParameters::SetSTFLastUpdateTime,
        "ServerParameters.STFLastUpdateTime"),
      P(&C::GetServerParameters, &IServerParameters::GetSTFPracticePostcodes,
        &IServerParameters::SetSTFPracticePostcodes, "ServerParameters.STFPracticePostcodes"),
      P(&C::GetServerParameters, &IServerParameters::GetSTFPracticePostcodesExpanded,
        &IServerParameters::SetSTFPracticePostcodesExpanded, "ServerParameters.STFPracticePostcodesExpanded"),
      P(&C::GetServerParameters, &IServerParameters::GetMessageDirectory, &IServerParameters::SetMessageDirectory,
        "ServerParameters.MessageDirectory"),
      P(&C::GetServerParameters, &IServerParameters::GetTarnwickOutput, &IServerParameters::SetTarnwickOutput,
        "ServerParameters.TarnwickOutput"),
      P(&C::GetServerParameters, &IServerParameters::GetUploadDirectory, &IServerParameters::SetUploadDirectory,
        "ServerParameters.UploadDirectory"),
      P(&C::GetServerParameters, &IServerParameters::GetMonitorServers, &IServerParameters::SetMonitorServers,
        "ServerParameters.MonitorServers"),
      InMemory(P(&C::GetServerParameters, &IServerParameters::GetTransientFlag, &IServerParameters::SetTransientFlag,
        "ServerParameters.TransientFlag")),
      P(&C::GetServerParameters, &IServerParameters::GetWebRoot, &IServerParameters::SetWebRoot,
        "ServerParameters.WebRoot"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetRouteDisplaySegments,
        &IMessageOptionsConfig::SetRouteDisplaySegments, "MessageOptionsConfig.RouteDisplaySegments"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetAddDisclaimerOBX,
        &IMessageOptionsConfig::SetAddDisclaimerOBX, "MessageOptionsConfig.AddDisclaimerOBX"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetCheckSendingKeyPermissions,
        &IMessageOptionsConfig::SetCheckSendingKeyPermissions, "MessageOptionsConfig.CheckSendingKeyPermissions"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetDefaultPrincipleResultInterpreter,
        &IMessageOptionsConfig::SetDefaultPrincipleResultInterpreter,
        "MessageOptionsConfig.DefaultPrincipleResultInterpreter"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetDoctorReceivingNoAddressReport,
        &IMessageOptionsConfig::SetDoctorReceivingNoAddressReport,
        "MessageOptionsConfig.DoctorReceivingNoAddressReport"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetPracticesSubmittingReportsToEdit,
        &IMessageOptionsConfig::SetPracticesSubmittingReportsToEdit,
        "MessageOptionsConfig.PracticesSubmittingReportsToEdit"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetRoutePITSegments,
        &IMessageOptionsConfig::SetRoutePITSegments, "MessageOptionsConfig.RoutePITSegments"),
      P(&C::GetMessageOptionsConfig, &IMessageOptionsConfig::GetViewPITSegments,
        &IMessageOptionsConfig::SetViewPITSegments, "MessageOptionsConfig.ViewPITSegments"),
      P(&C::GetDeliveryConfig, &IDeliveryConfig::GetBrisoldDeliveryTime, &IDeliveryConfig::SetBrisoldDeliveryTime,
        "DeliveryConfig.BrisoldDeliveryTime"),
      P(&C::GetDeliveryConfig, &IDeliveryConfig::GetSendNonRoutable, &IDeliveryConfig::SetSendNonRoutable,
        "DeliveryConfig.SendNonRoutable"),
      P(&C::GetEmailConfig, &IEmailConfig::GetAdmin, &IEmailConfig::SetAdmin, "EmailConfig.Admin",
        "admin7@example.org"),
      P(&C::GetEmailConfig, &IEmailConfig::GetFrom, &IEmailConfig::SetFrom, "EmailConfig.From", "from7@example.org"),
      P(&C::GetEmailConfig, &IEmailConfig::GetSMTPHost, &IEmailConfig::SetSMTPHost, "EmailConfig.SMTPHost"),
      P(&C::GetEmailConfig, &IEmailConfig::GetAllowedSourceIPNetworks, &IEmailConfig::SetAllowedSourceIPNetworks,
        "EmailConfig.AllowedSourceIPNetworks"),
      P(&C::GetEmailConfig, &IEmailConfig::GetAlternateEmailAddressQueues,
        &IEmailConfig::SetAlternateEmailAddressQueues, "EmailConfig.AlternateEmailAddressQueues"),
      P(&C::GetEmailConfig, &IEmailConfig::GetEmailAddressForSMTPSubdir, &IEmailConfig::SetEmailAddressForSMTPSubdir,
        "EmailConfig.EmailAddressForSMTPSubdir"),
      P(&C::GetSpecificServerConfig, &ISpecificServerConfig::GetMasterFiles, &ISpecificServerConfig::SetMasterFiles,
        "SpecificServerConfig.MasterFiles"),
      P(&C::GetSpecificServerConfig, &ISpecificServerConfig::GetCancerRegIds, &ISpecificServerConfig::SetCancerRegIds,
        "SpecificServerConfig.CancerRegIds"),
      P(&C::GetSpecificServerConfig, &ISpecificServerConfig::GetMims, &ISpecificServerConfig::SetMims,
        "SpecificServerConfig.Mims"),
      P(&C::GetSpecificServerConfig, &ISpecificServerConfig::GetStfServer, &ISpecificServerConfig::SetStfServer,
        "SpecificServerConfig.StfServer"),
      P(&C::GetSpecificServerConfig, &ISpecificServerConfig::GetQvServer, &ISpecificServerConfig::SetQvServer,
        "SpecificServerConfig.QvServer"),
      P(&C::GetSpecificServerConfig, &ISpecificServerConfig::GetTerminology, &ISpecificServerConfig::SetTerminology,
        "SpecificServerConfig.Terminology"),
      P(&C::GetNetworkConsoleConfig, &INetworkConsoleConfig::GetPDServer, &INetworkConsoleConfig::SetPDServer,
        "NetworkConsoleConfig.PDServer"),
      P(&C::GetNetworkConsoleConfig, &INetworkConsoleConfig::GetRegistrationServer,
        &INetworkConsoleConfig::SetRegistrationServer, "NetworkConsoleConfig.RegistrationServer"),
      P(&C::GetNetworkConsoleConfig, &INetworkConsoleConfig::GetRoutingServer,
        &INetworkConsoleConfig::SetRoutingServer, "NetworkConsoleConfig.RoutingServer"),
      P(&C::GetOpenLLPConfig, &IOpenLLPConfig::GetEnabled, &IOpenLLPConfig::SetEnabled, "OpenLLPConfig.Enabled"),
      P(&C::GetPrinterLabels, &IPrinterLabels::GetPageLayout, &IPrinterLabels::SetPageLayout,
        "PrinterLabels.PageLayout"),
      P(&C::GetPrinterLabels, &IPrinterLabels::GetLabelLayoutName, &IPrinterLabels::SetLabelLayoutName,
        "PrinterLabels.LabelLayoutName"),
      P(&C::GetPrinterLabels, &IPrinterLabels::GetPageMargins, &IPrinterLabels::SetPageMargins,
        "PrinterLabels.PageMargins"),
      P(&C::GetPrinterLabels, &IPrinterLabels::GetPrinter, &IPrinterLabels::SetPrinter, "PrinterLabels.Printer"),
      P(&C::GetPrinterLabels, &IPrinterLabels::GetPrintLabel, &IPrinterLabels::SetPrintLabel,
        "PrinterLabels.PrintLabel"),
      P(&C::GetPrinterLabels, &IPrinterLabels::GetLandscape, &IPrinterLabels::SetLandscape,
        "PrinterLabels.Landscape"),
      P(&C::GetWorkList, &IWorkList::GetUsePrefix, &IWorkList::SetUsePrefix, "WorkList.UsePrefix"),
      P(&C::GetWorkList, &IWorkList::GetBarcodeLength, &IWorkList::SetBarcodeLength, "WorkList.BarcodeLength"),
      P(&C::GetWorkList, &IWorkList::GetPrefix, &IWorkList::SetPrefix, "WorkList.Prefix"),
      P(&C::GetWorkList, &IWorkList::GetPrinter, &IWorkList::SetPrinter, "WorkList.Printer"),
      P(&C::GetWorkList, &IWorkList::GetTitle, &IWorkList::SetTitle, "WorkList.Title"),
      P(&C::GetWorkList, &IWorkList::GetUseBarcodeReader, &IWorkList::SetUseBarcodeReader,
        "WorkList.UseBarcodeReader"),
      P(&C::GetProviderMailMerge, &IProviderMailMerge::GetSearchStrings, &IProviderMailMerge::SetSearchStrings,
        "ProviderMailMerge.SearchStrings"),
      P(&C::GetProviderMailMerge, &IProviderMailMerge::GetCurrentProcessPage,
        &IProviderMailMerge::SetCurrentProcessPage, "ProviderMailMerge.CurrentProcessPage"),
      P(&C::GetProviderMailMerge, &IProviderMailMerge::GetLabelPrinterSetup,
        &IProviderMailMerge::SetLabelPrinterSetup,
        "ProviderMailMerge.LabelPrinterSetup"),
      P(&C::GetDialPhoneConfig, &IDialPhoneConfig::GetDialEnabled, &IDialPhoneConfig::SetDialEnabled,
        "DialPhoneConfig.DialEnabled"),
      P(&C::GetDialPhoneConfig, &IDialPhoneConfig::GetURL, &IDialPhoneConfig::SetURL, "DialPhoneConfig.URL"),
      P(&C::GetUpgradeConfig, &IUpgradeConfig::GetFrequency, &IUpgradeConfig::SetFrequency,
        "UpgradeConfig.Frequency"),
      P(&C::GetUpgradeConfig, &IUpgradeConfig::GetEnabled, &IUpgradeConfig::SetEnabled, "UpgradeConfig.Enabled"),
      P(&C::GetUpgradeConfig, &IUpgradeConfig::GetPromptUser, &IUpgradeConfig::SetPromptUser,
        "UpgradeConfig.PromptUser"),
      P(&C::GetUpgradeConfig, &IUpgradeConfig::GetServerName, &IUpgradeConfig::SetServerName,
        "UpgradeConfig.ServerName"),
      P(&C::GetHeartbeat, &IHeartbeat::GetActive, &IHeartbeat::SetActive, "Heartbeat.Active"),
      P(&C::GetHeartbeat, &IHeartbeat::GetFileExtension, &IHeartbeat::SetFileExtension, "Heartbeat.FileExtension"),
      P(&C::GetHeartbeat, &IHeartbeat::GetHeartbeatInterval, &IHeartbeat::SetHeartbeatInterval,
        "Heartbeat.HeartbeatInterval"),
      P(&C::GetHeartbeat, &IHeartbeat::GetHeartbeatIntervalTwo, &IHeartbeat::SetHeartbeatIntervalTwo,
        "Heartbeat.HeartbeatIntervalTwo"),
      P(&C::GetHeartbeat, &IHeartbeat::GetKeyName, &IHeartbeat::SetKeyName, "Heartbeat.KeyName"),
      P(&C::GetHeartbeat, &IHeartbeat::GetMode, &IHeartbeat::SetMode, "Heartbeat.Mode"),
      P(&C::GetHeartbeat, &IHeartbeat::GetServer, &IHeartbeat::SetServer, "Heartbeat.Server"),
      P(&C::GetHeartbeat, &IHeartbeat::GetUploadDirectory, &IHeartbeat::SetUploadDirectory,
        "Heartbeat.UploadDirectory"),
      P(&C::GetHeartbeat, &IHeartbeat::GetUsePIT, &IHeartbeat::SetUsePIT, "Heartbeat.UsePIT"),
      P(&C::GetArchetypeConfig, &IArchetypeConfig::GetHL7Style, &IArchetypeConfig::SetHL7Style,
        "ArchetypeConfig.HL7Style"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastAlternateBackupTimestamp,
        &IDBMaintenanceConfig::SetLastAlternateBackupTimestamp, "DBMaintenanceConfig.LastAlternateBackupTimestamp"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastBackupTimestamp,
        &IDBMaintenanceConfig::SetLastBackupTimestamp, "DBMaintenanceConfig.LastBackupTimestamp"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastInlineRestore,
        &IDBMaintenanceConfig::SetLastInlineRestore, "DBMaintenanceConfig.LastInlineRestore"),
      P(&C::GetDBMaintenanceConfig, &IDBMaintenanceConfig::GetLastRestoreTimestamp,
        &IDBMaintenanceConfig::SetLastRestoreTimestamp, "DBMaintenanceConfig.LastRestoreTimestamp"),
      P(&C::GetScanReportsConfig, &IScanReportsConfig::GetScanReportTypes, &IScanReportsConfig::SetScanReportTypes,
        "ScanReportsConfig.ScanReportTypes"),
      P(&C::GetScanReportsConfig, &IScanReportsConfig::GetScanTargetType, &IScanReportsConfig::SetScanTargetType,
        "ScanReportsConfig.ScanTargetType"),
      P(&C::GetEditingDefaults, &IEditingDefaults::GetPastHistoryStyle, &IEditingDefaults::SetPastHistoryStyle,
        "EditingDefaults.PastHistoryStyle"),
      P(&C::GetServerParameters, &IServerParameters::GetServerType, &IServerParameters::SetServerType,
        "ServerParameters.ServerType"),
      P(&C::GetHeartbeat, &IHeartbeat::GetLastConnection, &IHeartbeat::SetLastConnection, "Heartbeat.LastConnection"),
      P(&C::GetHeartbeat, &IHeartbeat::GetLastEmailTime, &IHeartbeat::SetLastEmailTime, "Heartbeat.LastEmailTime"),
      P(&C::GetCaptureMessage, &ICaptureMessage::GetIgnoredProvIDs, &ICaptureMessage::SetIgnoredProvIDs,
        "CaptureMessage.IgnoredProvIDs"),
      P(&C::GetServerParameters, &IServerParameters::GetNexusServers, &IServerParameters::SetNexusServers,
        "ServerParameters.NexusServers"),
      P(&C::GetServerParameters, &IServerParameters::GetAllowedIPs, &IServerParameters::SetAllowedIPs,
        "ServerParameters.AllowedIPs"),
      Provider(&IProviderPrint::GetFax, &IProviderPrint::SetFax, "ProviderPrint.Fax"),
      Provider(&IProviderPrint::GetLabelPrint, &IProviderPrint::SetLabelPrint, "ProviderPrint.LabelPrint"),
      Provider(&IProviderPrint::GetPrint, &IProviderPrint::SetPrint, "ProviderPrint.Print"),
      Provider(&IProviderPrint::GetLabelPrinterSetup, &IProviderPrint::SetLabelPrinterSetup,
               "ProviderPrint.LabelPrinterSetup"),
      Provider(&IProviderPrint::GetPrinterSetup, &IProviderPrint::SetPrinterSetup, "ProviderPrint.PrinterSetup"),
      {"ModifierConfig.Modifier", true, [](C& c) { return c.GetModifierConfig()->GetModifier("M7"); },
       [](C& c) {
         // Written out by hand because these accessors take a name along with the value, a form
         // that P does not cover. The name "M7" must be the same as in the read above. The text is
         // fixed and not chosen against the present one, so the row tells something only as long
         // as the entry does not already hold it.
         c.GetModifierConfig()->SetModifier("M7", "modifier 7");
         // Has to repeat the text given to the setter exactly. The two literals are not linked, so
         // a change to one must be made to the other as well.
         return std::string("modifier 7");
       }},
      {"ePITConfig.Text", true, [](C& c) { return c.GetePITConfig()->GetValue("K7"); },
       [](C& c) {
         // The write goes through SetText while the read uses GetValue, so this row also shows
         // that the general reading function finds what the text setter stored under the same key.
         // As with the modifier row, "K7" has to match on both sides.
         c.GetePITConfig()->SetText("K7", "text 7");
         // Kept in step with the literal passed to SetText, since it is what both comparisons
         // expect to read.
         return std::string("text 7");
       }},
      // Last: the label set it selects is where the other label properties live.
      InMemory(P(&C::GetPrinterLabels, &IPrinterLabels::GetLabelIndex, &IPrinterLabels::SetLabelIndex,
        "PrinterLabels.LabelIndex")),
  };
  // The rows are used through a const reference, which spares copying their closures. For a switch
  // that is off, the steps run as follows: change turns it on and answers "1", the read through
  // config_ must give "1", and so must the read through a root made afterwards.
  for (const TProperty& p : properties) {
    // The write must come before either read, and its answer is kept because the expected value is
    // known only now: it depends on what the property held a moment ago. A storage failure that
    // throws here would end the whole test and not just this row.
    const std::string written = p.change(*config_);
    // Reading through the same root first helps to tell two faults apart. If this comparison
    // fails, the setter and getter do not meet even within one root. If only the later one fails,
    // the value was accepted but did not arrive in the files. EXPECT is used so that the remaining
    // rows still run and a single run names all the properties that fail.
    EXPECT_EQ(p.read(*config_), written) << p.name << " (the same store)";
    // A property held in memory ends with the root that holds it, so a new root would answer its
    // starting value. That value differs from the written one by the way change picks it, and the
    // comparison below would fail for a property that works as intended.
    if (!p.stored) continue;
    // Built over the same directory as the storage just written, and made anew for each row so
    // that values read for an earlier row cannot answer for this one. config_ is still open and
    // has not been told to save, which means that a setter must have put its value into the files
    // before returning. Were writes held back until shutdown, the comparison would fail.
    Ref<TTestFramework> fresh = MakeRef<TTestFramework>(dir_, "alice");
    // CreateFrameworkConfig is given the new framework so that the root reads through it.
    // GetFrameworkConfig() would not do, since it answers the shared root of the process, which
    // works over a framework other than the fixture's.
    Ref<C> again = CreateFrameworkConfig(fresh);
    // Runs the very same read closure as before, only on the other root, so the getter and the
    // text form are ruled out as a cause when this alone fails. The ending of the message tells
    // which of the two comparisons was missed.
    EXPECT_EQ(p.read(*again), written) << p.name << " (a fresh store)";
  }
}

}  // namespace
}  // namespace qv
