// Writes the HL7 data-type classes from their table: one class per block,
// one accessor pair and one published property per line.
//
//   qv_hl7typegen <table> <out.h> <out.cpp>
//
// Table lines (blank lines and "#" comments are skipped):
//   class <Name> [extends <Base>] [: <Interface>...]   opens a class
//   str <Name> <k>|<k.j> [nopub] [own]   text at own part k, or part j of the
//                                        composite at own part k
//   custom <Name> [nopub] [own]          text accessors written by hand
//   child <Name> <k> <Class> <Interface> <Copy> [nopub]
//                                        a composite through a child object
//   self <Name> <Interface> <Copy> [nopub]  a composite the class is itself
//   ts <Name> <k> [nopub]                the time of a THL7TS child at part k
//   like <Class>                         the lines of an earlier class
//   decl <C++>  /  member <C++>          hand-written members
//   nopublish                            the class publishes nothing
//   end
// A segment class opens with "segment <Name> : <Interface>..." instead; its
// numbers are field numbers of the message cursor, and it takes these lines
// besides child, ts, custom, decl, member and nopublish:
//   field <Name> <n> [nopub]             simple text at field n
//   repeat <Name> <n> [add]              repeating text: count, item, set (add)
//   repchild <Name> <n> <Class> <Interface> <Copy> [add]
//                                        repeating composite through one child
//   strlist <Name> <n>                   a string list view over field n
//   assign <Interface>                   HL7Assign copies through that interface
// Every segment class registers itself by its name in the class registry.
// "own" marks an accessor that no interface declares; "nopub" one that is
// not published.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string kind, part, address, cls, iface, copy, raw;
  bool publish = true, own = false, add = false;
};

struct Class {
  std::string name, base = "THL7MessageBase", assign;
  bool segment = false;
  std::vector<std::string> interfaces;
  std::vector<Entry> entries;
  bool publish = true, derived = false;
  int line = 0;
};

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  std::cerr << file << ":" << line << ": " << what << "\n";
  std::exit(1);
}

std::string Address(const std::string& a) {
  const auto dot = a.find('.');
  if (dot == std::string::npos) return a + ", 0";
  return a.substr(0, dot) + ", " + a.substr(dot + 1);
}

std::vector<Class> Read(const std::string& file) {
  std::ifstream in(file);
  if (!in) Fail(file, 0, "cannot read the table");
  std::vector<Class> classes;
  std::map<std::string, size_t> byName;
  Class* open = nullptr;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    const auto hash = line.find('#');
    const std::string body = line.substr(0, hash);
    auto w = Words(body);
    if (w.empty()) continue;
    const std::string& k = w[0];
    if (k == "class" || k == "segment") {
      if (open) Fail(file, n, "class inside class");
      if (w.size() < 2) Fail(file, n, "class needs a name");
      classes.push_back(Class{});
      open = &classes.back();
      open->name = w[1];
      if (k == "segment") {
        open->segment = true;
        open->base = "THL7MessageSegment";
      }
      open->line = n;
      size_t i = 2;
      if (i + 1 < w.size() && w[i] == "extends") {
        open->base = w[i + 1];
        open->derived = true;
        i += 2;
      }
      if (i < w.size()) {
        if (w[i] != ":") Fail(file, n, "expected ':' before the interfaces");
        open->interfaces.assign(w.begin() + static_cast<long>(i) + 1, w.end());
      }
      continue;
    }
    if (!open) Fail(file, n, "line outside a class");
    if (k == "end") {
      byName[open->name] = classes.size() - 1;
      open = nullptr;
      continue;
    }
    if (k == "nopublish") { open->publish = false; continue; }
    if (k == "assign") {
      if (w.size() != 2 || !open->segment) Fail(file, n, "assign needs a segment and an interface");
      open->assign = w[1];
      continue;
    }
    if (k == "like") {
      if (w.size() != 2 || !byName.count(w[1])) Fail(file, n, "like needs an earlier class");
      const Class& from = classes[byName[w[1]]];
      open->entries.insert(open->entries.end(), from.entries.begin(), from.entries.end());
      continue;
    }
    Entry e;
    e.kind = k;
    if (k == "decl" || k == "member") {
      e.raw = body.substr(body.find(k) + k.size());
      open->entries.push_back(e);
      continue;
    }
    auto flags = [&](size_t from) {
      for (size_t i = from; i < w.size(); ++i) {
        if (w[i] == "nopub") e.publish = false;
        else if (w[i] == "own") e.own = true;
        else if (w[i] == "add") e.add = true;
        else Fail(file, n, "unknown flag " + w[i]);
      }
    };
    if (w.size() < 2) Fail(file, n, "entry needs a part name");
    e.part = w[1];
    if (k == "str" && w.size() >= 3) { e.address = w[2]; flags(3); }
    else if (k == "custom") { flags(2); }
    else if (k == "child" && w.size() >= 6) { e.address = w[2]; e.cls = w[3]; e.iface = w[4]; e.copy = w[5]; flags(6); }
    else if (k == "self" && w.size() >= 4) { e.iface = w[2]; e.copy = w[3]; flags(4); }
    else if (k == "ts" && w.size() >= 3) { e.address = w[2]; e.cls = "THL7TS"; flags(3); }
    else if (open->segment && (k == "field" || k == "repeat" || k == "strlist") && w.size() >= 3) {
      e.address = w[2];
      flags(3);
      if (k != "field") e.publish = false;
    } else if (open->segment && k == "repchild" && w.size() >= 6) {
      e.address = w[2]; e.cls = w[3]; e.iface = w[4]; e.copy = w[5]; flags(6);
      e.publish = false;
    }
    else Fail(file, n, "bad entry");
    open->entries.push_back(e);
  }
  if (open) Fail(file, n, "class " + open->name + " not ended");
  return classes;
}

std::string Ov(const Entry& e) { return e.own ? "" : " override"; }

void WriteHeader(std::ostream& h, const std::vector<Class>& classes, const std::string& table) {
  h << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n"
    << "#pragma once\n\n#include \"hl7types/hl7_datatype_support.h\"\n\nnamespace qv {\n\n";
  for (const auto& c : classes) h << "class " << c.name << ";\n";
  for (const auto& c : classes) {
    h << "\nclass " << c.name << " : public " << c.base;
    for (const auto& i : c.interfaces) h << ", public virtual " << i;
    if (c.publish && !c.derived) h << ", public IPublished";
    h << " {\n public:\n";
    if (c.derived && c.entries.empty()) {
      h << "  using " << c.base << "::" << c.base << ";\n};\n";
      continue;
    }
    h << "  explicit " << c.name << "(THL7MessageSegment* RootSegment);\n";
    for (const auto& e : c.entries) {
      if (e.kind == "decl") { h << " " << e.raw << "\n"; continue; }
      if (e.kind == "member") continue;
      if (e.kind == "child" || e.kind == "self") {
        h << "  Ref<" << e.iface << "> Get" << e.part << "()" << Ov(e) << ";\n"
          << "  void Set" << e.part << "(const Ref<" << e.iface << ">& Value)" << Ov(e) << ";\n";
      } else {
        h << "  std::string Get" << e.part << "()" << Ov(e) << ";\n"
          << "  void Set" << e.part << "(const std::string& Value)" << Ov(e) << ";\n";
      }
    }
    if (c.publish) {
      h << "\n  static const TPropertyTable& PropertyTable();\n"
        << "  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }\n";
    }
    h << "\n protected:\n";
    for (const auto& e : c.entries) {
      if (e.kind == "child" || e.kind == "ts") h << "  " << e.cls << "* F" << e.part << " = nullptr;\n";
      if (e.kind == "member") h << " " << e.raw << "\n";
    }
    h << "};\n";
  }
  h << "\n}  // namespace qv\n";
}

void WriteSource(std::ostream& s, const std::vector<Class>& classes, const std::string& table,
                 const std::string& header) {
  s << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n"
    << "#include \"" << header << "\"\n\n#include \"hl7/hl7_copy.h\"\n\nnamespace qv {\n";
  for (const auto& c : classes) {
    if (c.derived && c.entries.empty()) continue;
    const std::string& C = c.name;
    s << "\n// ---- " << C << "\n\n";
    s << C << "::" << C << "(THL7MessageSegment* RootSegment) : " << c.base << "(RootSegment) {\n";
    for (const auto& e : c.entries)
      if (e.kind == "child" || e.kind == "ts")
        s << "  F" << e.part << " = AddPart(new " << e.cls << "(RootSegment), " << e.address << ");\n";
    s << "}\n";
    for (const auto& e : c.entries) {
      const std::string& P = e.part;
      if (e.kind == "str") {
        s << "std::string " << C << "::Get" << P << "() { return GetPart(" << Address(e.address) << "); }\n"
          << "void " << C << "::Set" << P << "(const std::string& Value) { SetPart(Value, " << Address(e.address)
          << "); }\n";
      } else if (e.kind == "ts") {
        s << "std::string " << C << "::Get" << P << "() { return F" << P << "->GetFormattedTime(); }\n"
          << "void " << C << "::Set" << P << "(const std::string& Value) { F" << P
          << "->SetFormattedTime(Value); }\n";
      } else if (e.kind == "child" || e.kind == "self") {
        const std::string target = e.kind == "child" ? "F" + P : "this";
        s << "Ref<" << e.iface << "> " << C << "::Get" << P << "() { return Ref<" << e.iface << ">(" << target
          << "); }\n"
          << "void " << C << "::Set" << P << "(const Ref<" << e.iface << ">& Value) { " << e.copy << "(Value, Get"
          << P << "()); }\n";
      }
    }
    if (!c.publish) continue;
    s << "const TPropertyTable& " << C << "::PropertyTable() {\n"
      << "  static const TPropertyTable t = TPropertyTableBuilder<" << C << ">()\n";
    for (const auto& e : c.entries) {
      if (!e.publish || e.kind == "decl" || e.kind == "member") continue;
      if (e.kind == "child" || e.kind == "self")
        s << "      .Object(\"" << e.part << "\", [](" << C << "& o) { return o.Get" << e.part << "(); })\n";
      else
        s << "      .Str(\"" << e.part << "\", [](const " << C << "& o) { return const_cast<" << C << "&>(o).Get"
          << e.part << "(); }, &" << C << "::Set" << e.part << ")\n";
    }
    s << "      .Build();\n  return t;\n}\n";
  }
  s << "\n}  // namespace qv\n";
}

// ---- Segment classes

bool HasMember(const Entry& e) { return e.kind == "child" || e.kind == "ts" || e.kind == "repchild"; }

void WriteSegmentHeader(std::ostream& h, const Class& c) {
  h << "\nclass " << c.name << " : public " << c.base;
  for (const auto& i : c.interfaces) h << ", public virtual " << i;
  if (c.publish) h << ", public IPublished";
  h << " {\n public:\n  explicit " << c.name << "(const Ref<IHL7Message>& Message);\n";
  for (const auto& e : c.entries) {
    const std::string& P = e.part;
    const std::string o = Ov(e);
    if (e.kind == "decl") { h << " " << e.raw << "\n"; continue; }
    if (e.kind == "member") continue;
    if (e.kind == "child") {
      h << "  Ref<" << e.iface << "> Get" << P << "()" << o << ";\n"
        << "  void Set" << P << "(const Ref<" << e.iface << ">& Value)" << o << ";\n";
    } else if (e.kind == "repeat") {
      h << "  int Get" << P << "Count()" << o << ";\n"
        << "  std::string Get" << P << "(int Index)" << o << ";\n"
        << "  void Set" << P << "(int Index, const std::string& Value)" << o << ";\n";
      if (e.add) h << "  void Add" << P << "(const std::string& Value)" << o << ";\n";
    } else if (e.kind == "repchild") {
      h << "  int Get" << P << "Count()" << o << ";\n"
        << "  Ref<" << e.iface << "> Get" << P << "(int Index)" << o << ";\n"
        << "  void Set" << P << "(int Index, const Ref<" << e.iface << ">& Value)" << o << ";\n";
      if (e.add) h << "  void Add" << P << "(const Ref<" << e.iface << ">& Value)" << o << ";\n";
    } else if (e.kind == "strlist") {
      h << "  Ref<IHL7StringList> Get" << P << "()" << o << ";\n";
    } else {
      h << "  std::string Get" << P << "()" << o << ";\n"
        << "  void Set" << P << "(const std::string& Value)" << o << ";\n";
    }
  }
  if (!c.assign.empty()) h << "  void HL7Assign(const Ref<IInterface>& Source) override;\n";
  if (c.publish) {
    h << "\n  static const TPropertyTable& PropertyTable();\n"
      << "  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }\n";
  }
  h << "\n protected:\n";
  for (const auto& e : c.entries) {
    if (HasMember(e)) h << "  " << e.cls << "* F" << e.part << " = nullptr;\n";
    if (e.kind == "member") h << " " << e.raw << "\n";
  }
  h << "};\n";
}

void WriteSegmentSource(std::ostream& s, const Class& c) {
  const std::string& C = c.name;
  s << "\n// ---- " << C << "\n\n";
  s << C << "::" << C << "(const Ref<IHL7Message>& Message) : " << c.base << "(Message) {\n";
  for (const auto& e : c.entries) {
    if (!HasMember(e)) continue;
    s << "  F" << e.part << " = AddPart(new " << e.cls << "(this), 0);\n"
      << "  F" << e.part << "->SetField(" << e.address << ");\n";
  }
  s << "}\n";
  for (const auto& e : c.entries) {
    const std::string& P = e.part;
    const std::string& n = e.address;
    if (e.kind == "field") {
      s << "std::string " << C << "::Get" << P << "() { return GetFieldValue(" << n << "); }\n"
        << "void " << C << "::Set" << P << "(const std::string& Value) { SetFieldValue(" << n << ", Value); }\n";
    } else if (e.kind == "ts") {
      s << "std::string " << C << "::Get" << P << "() { return F" << P << "->GetFormattedTime(); }\n"
        << "void " << C << "::Set" << P << "(const std::string& Value) { F" << P << "->SetFormattedTime(Value); }\n";
    } else if (e.kind == "child") {
      s << "Ref<" << e.iface << "> " << C << "::Get" << P << "() { return Ref<" << e.iface << ">(F" << P << "); }\n"
        << "void " << C << "::Set" << P << "(const Ref<" << e.iface << ">& Value) { " << e.copy << "(Value, Get" << P
        << "()); }\n";
    } else if (e.kind == "repeat") {
      s << "int " << C << "::Get" << P << "Count() { return RepeatCount(" << n << "); }\n"
        << "std::string " << C << "::Get" << P << "(int Index) { return GetRepeatValue(" << n << ", Index); }\n"
        << "void " << C << "::Set" << P << "(int Index, const std::string& Value) { SetRepeatValue(" << n
        << ", Index, Value); }\n";
      if (e.add)
        s << "void " << C << "::Add" << P << "(const std::string& Value) { SetRepeatValue(" << n << ", RepeatCount("
          << n << "), Value); }\n";
    } else if (e.kind == "repchild") {
      s << "int " << C << "::Get" << P << "Count() { return RepeatCount(" << n << "); }\n"
        << "Ref<" << e.iface << "> " << C << "::Get" << P << "(int Index) {\n  F" << P
        << "->SetRepetition(Index + 1);\n  return Ref<" << e.iface << ">(F" << P << ");\n}\n"
        << "void " << C << "::Set" << P << "(int Index, const Ref<" << e.iface << ">& Value) { " << e.copy
        << "(Value, Get" << P << "(Index)); }\n";
      if (e.add)
        s << "void " << C << "::Add" << P << "(const Ref<" << e.iface << ">& Value) { " << e.copy << "(Value, Get" << P
          << "(RepeatCount(" << n << "))); }\n";
    } else if (e.kind == "strlist") {
      s << "Ref<IHL7StringList> " << C << "::Get" << P << "() { return MakeFieldStringList(this, " << n << "); }\n";
    }
  }
  if (!c.assign.empty())
    s << "void " << C << "::HL7Assign(const Ref<IInterface>& Source) { HL7AssignSegment<" << c.assign
      << ">(Source, Ref<" << c.assign << ">(this)); }\n";
  if (c.publish) {
    s << "const TPropertyTable& " << C << "::PropertyTable() {\n"
      << "  static const TPropertyTable t = TPropertyTableBuilder<" << C << ">()\n";
    for (const auto& e : c.entries) {
      if (!e.publish || e.kind == "decl" || e.kind == "member") continue;
      if (e.kind == "child")
        s << "      .Object(\"" << e.part << "\", [](" << C << "& o) { return o.Get" << e.part << "(); })\n";
      else
        s << "      .Str(\"" << e.part << "\", [](const " << C << "& o) { return const_cast<" << C << "&>(o).Get"
          << e.part << "(); }, &" << C << "::Set" << e.part << ")\n";
    }
    s << "      .Build();\n  return t;\n}\n";
  }
  s << "namespace {\nconst bool registered" << C << " = (RegisterClass(\"" << C << "\", [] { return static_cast<TObject*>(new "
    << C << "(Ref<IHL7Message>())); }), true);\n}  // namespace\n";
}

void WriteSegments(std::ostream& h, std::ostream& s, const std::vector<Class>& classes, const std::string& table,
                   const std::string& header) {
  h << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n"
    << "#pragma once\n\n#include \"hl7/hl7_segments.h\"\n#include \"hl7types/hl7_type_classes.h\"\n\nnamespace qv {\n\n";
  for (const auto& c : classes) h << "class " << c.name << ";\n";
  for (const auto& c : classes) WriteSegmentHeader(h, c);
  h << "\n}  // namespace qv\n";
  s << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n"
    << "#include \"" << header << "\"\n\n#include \"hl7/hl7_copy.h\"\n#include \"hl7types/hl7_list_adapters.h\"\n"
    << "#include \"platform/class_registry.h\"\n\nnamespace qv {\n";
  for (const auto& c : classes) WriteSegmentSource(s, c);
  s << "\n}  // namespace qv\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: qv_hl7typegen <table> <out.h> <out.cpp>\n";
    return 2;
  }
  const std::string table = argv[1], outH = argv[2], outCpp = argv[3];
  const auto classes = Read(table);
  const std::string tableName = table.substr(table.find_last_of('/') + 1);
  const std::string headerName = "hl7types/" + outH.substr(outH.find_last_of('/') + 1);
  std::ostringstream h, s;
  const bool segments = !classes.empty() && classes.front().segment;
  for (const auto& c : classes)
    if (c.segment != segments) Fail(table, c.line, "a table holds either segment or data-type classes");
  if (segments) {
    WriteSegments(h, s, classes, tableName, headerName);
  } else {
    WriteHeader(h, classes, tableName);
    WriteSource(s, classes, tableName, headerName);
  }
  // Rewrite only on change, so dependants are not rebuilt for nothing.
  auto put = [](const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    std::stringstream was;
    was << old.rdbuf();
    if (old && was.str() == text) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
  };
  if (!put(outH, h.str()) || !put(outCpp, s.str())) {
    std::cerr << "cannot write the output\n";
    return 1;
  }
  return 0;
}
