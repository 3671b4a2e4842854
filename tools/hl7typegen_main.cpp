// Writes the HL7 data types and segments from their tables: the interfaces,
// the copy routines and the segment traits of the core (qv_hl7), and the
// classes over the message cursor with their published properties
// (qv_hl7types). One block of a table gives all of them, so a field is
// written once.
//
//   qv_hl7typegen core <datatypes.table> <segments.table> <out-dir>
//     writes hl7_datatypes.h, hl7_segments.h, hl7_copy.h,
//     hl7_datatype_copies.cpp and hl7_segment_copies.cpp
//   qv_hl7typegen classes <table> <out.h> <out.cpp>
//     writes the classes of one table
//   qv_hl7typegen mem <datatypes.table> <segments.table> <byhand> <out.h>
//     writes the tests' in-memory classes (hl7_mem.h), with the members
//     that <byhand> gives
//
// The format of the tables is explained at the top of each table and in
// docs/ARCHITECTURE.md.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of a block. kind decides which other fields count: iface is empty for plain text and
// otherwise names the interface of a nested value, cls is the class that implements it, and raw
// holds the C++ text of a decl, member or method row, which has no name.
struct Row {
  std::string kind, name, address, iface, cls, raw, listName;
  std::vector<std::string> comments;
  // own marks a row that just the class has, so no interface declares it and its methods take no
  // override. other marks a row that one of the block's further interfaces declares, so override
  // stays but the block's own interface skips it. Neither is copied. nocopy keeps the declaration
  // and drops just the copy.
  bool publish = true, own = false, other = false, nocopy = false, add = false, list = false, byhand = false,
       noswap = false, del = false;
};

// One type, segment or class with its rows in table order, which is also the order of the
// generated members, copy steps and parts. line is where the block began, for messages about
// faults found after reading.
struct Block {
  enum Kind { Type, Segment, Class } what = Type;
  // copy chooses the routine: clear empties Dest when Source is missing, keep then leaves Dest
  // alone, list copies item by item, byhand gives a declaration without a body, and uncopied gives
  // neither. A guid of - means that the interface gets no IID.
  std::string name, guid = "-", iface, extends, copy = "keep", cls, classBase, items;
  std::vector<std::string> also, doc;
  std::vector<Row> rows;
  // byindex makes a repeat row with a list view be copied index by index instead of through the
  // view, noassign leaves HL7Assign out of the class, and strict is passed on into the segment's
  // traits.
  bool hasClass = true, strict = false, noassign = false, publish = true, byindex = false;
  int line = 0;
};

// The file named in Fail's messages. Read leaves it at the table read last, so CheckKind and
// WriteMemClasses set it again before they report on blocks of another one.
std::string gFile;

// A "register" statement: classes the table registers together, in order,
// instead of one by one; none of them when the guard class is registered
// already.
struct Registration {
  std::string unit, guard;
  std::vector<std::string> names;
  int line = 0;
};
// Filled by Read and used by the segment writers. The tables read in one run share it, and Grouped
// and WriteRegistrations must not be called before the table has been read to its end.
std::vector<Registration> gRegistrations;

[[noreturn]] void Fail(int line, const std::string& what) {
  std::cerr << gFile << ":" << line << ": " << what << "\n";
  std::exit(1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") + 1 - b);
}

// "IHL7CE" -> "CE" (also the odd "IHl7CP"); anything else keeps its name.
std::string ShortOf(const std::string& iface) {
  if (iface.rfind("IHL7", 0) == 0 || iface.rfind("IHl7", 0) == 0) return iface.substr(4);
  // Other interfaces lose just the leading letter, so IPID gives PID, and CopyOf, ClassOf and
  // MemOf build CopyPID, THL7PID and TMemPID from it. An empty name must not come here, as
  // substr(1) would throw.
  return iface.substr(1);
}
std::string CopyOf(const std::string& iface) { return "Copy" + ShortOf(iface); }
std::string ClassOf(const std::string& iface) { return "THL7" + ShortOf(iface); }
// An empty interface means repetitions of plain text, which share one list interface; IHL7CE gives
// IHL7CEList. ListCopyOf makes the same split, so the two must change together.
std::string ListOf(const std::string& iface) { return iface.empty() ? "IHL7StringList" : iface + "List"; }
std::string ListCopyOf(const std::string& iface) { return iface.empty() ? "CopyStringList" : CopyOf(iface) + "List"; }

// Turns the address of a table row into the two arguments of GetPart and SetPart: "5.2" becomes
// "5, 2" and a plain "3" becomes "3, 0".
std::string Address(const std::string& a) {
  const auto dot = a.find('.');
  if (dot == std::string::npos) return a + ", 0";
  return a.substr(0, dot) + ", " + a.substr(dot + 1);
}

// True for the rows that stand for a piece of content with a getter and a setter. The kinds left
// out are raw C++ text, calls in copy routines and inner parts of a class. A new kind counts as a
// value unless it is added here.
bool IsValueRow(const Row& r) {
  return r.kind != "decl" && r.kind != "member" && r.kind != "hook" && r.kind != "method" && r.kind != "part";
}

// ---- Reading

std::vector<Block> Read(const std::string& file) {
  gFile = file;
  std::ifstream in(file);
  if (!in) Fail(0, "cannot read the table");
  std::vector<Block> blocks;
  std::map<std::string, size_t> byName;
  // Points into blocks from a block's first line to its end line. A block inside a block is
  // refused before push_back, so the vector never grows while the pointer is in use.
  Block* open = nullptr;
  std::vector<std::string> comments;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) {
      comments.clear();
      continue;
    }
    if (trimmed[0] == '#') {
      comments.push_back(Trim(trimmed.substr(1)));
      continue;
    }
    // A trailing comment needs a blank before its #, so a # inside a word stays. The cut also
    // applies to decl, member and method rows, whose C++ text therefore can't hold a blank
    // followed by #.
    const auto hash = line.find(" #");
    const std::string body = hash == std::string::npos ? line : line.substr(0, hash);
    auto w = Words(body);
    const std::string& k = w[0];
    if (k == "register" && !open) {
      // register <Unit> [unless <Class>] <Name>...; later lines of the same
      // unit append.
      if (w.size() < 3) Fail(n, "register needs a unit and names");
      Registration* g = nullptr;
      for (auto& r : gRegistrations)
        if (r.unit == w[1]) g = &r;
      if (!g) {
        gRegistrations.push_back(Registration{w[1], {}, {}, n});
        g = &gRegistrations.back();
      }
      size_t i = 2;
      if (w[i] == "unless") {
        if (i + 1 >= w.size()) Fail(n, "unless needs a class");
        g->guard = w[i + 1];
        i += 2;
      }
      g->names.insert(g->names.end(), w.begin() + static_cast<long>(i), w.end());
      continue;
    }
    if (k == "type" || k == "segment" || k == "class") {
      if (open) Fail(n, "block inside block");
      if (w.size() < 2) Fail(n, "a block needs a name");
      blocks.push_back(Block{});
      open = &blocks.back();
      open->line = n;
      open->doc = comments;
      comments.clear();
      open->name = w[1];
      size_t i = 2;
      if (k == "class") {
        open->what = Block::Class;
        open->cls = w[1];
        // A class block has no interface of its own, so there is nothing a copy routine could
        // take. The value also keeps it out of the traits in WriteCopyHeader.
        open->copy = "uncopied";
        if (i + 1 < w.size() && w[i] == "extends") {
          open->classBase = w[i + 1];
          i += 2;
        }
        if (i < w.size()) {
          if (w[i] != ":") Fail(n, "expected ':' before the interfaces");
          open->also.assign(w.begin() + static_cast<long>(i) + 1, w.end());
        }
        continue;
      }
      open->what = k == "type" ? Block::Type : Block::Segment;
      if (w.size() < 3) Fail(n, "a block needs its interface identifier (or -)");
      open->guid = w[2];
      // The type CE gets IHL7CE and THL7CE, the segment PID gets IPID and THL7PID. The options
      // interface and class replace these for names that don't follow the pattern.
      open->iface = (k == "type" ? "IHL7" : "I") + open->name;
      open->cls = "THL7" + open->name;
      if (k == "segment") open->copy = "keep";
      for (i = 3; i < w.size(); ++i) {
        const std::string& o = w[i];
        auto arg = [&] {
          if (i + 1 >= w.size()) Fail(n, o + " needs a name");
          return w[++i];
        };
        if (o == "clear" || o == "keep" || o == "byhand" || o == "uncopied") open->copy = o;
        else if (o == "noclass") open->hasClass = false;
        else if (o == "nopublish") open->publish = false;
        else if (o == "strict") open->strict = true;
        else if (o == "noassign") open->noassign = true;
        else if (o == "byindex") open->byindex = true;
        else if (o == "extends") open->extends = arg();
        else if (o == "class") open->cls = arg();
        else if (o == "also") open->also.push_back(arg());
        else if (o == "base") open->classBase = arg();
        else if (o == "interface") open->iface = arg();
        else if (o == "items") {
          open->copy = "list";
          open->items = arg();
        }
        else Fail(n, "unknown block option " + o);
      }
      continue;
    }
    if (!open) Fail(n, "line outside a block");
    if (k == "end") {
      // A block becomes known to "like" at its end line, under its block name and its class name.
      // The map keeps indices because the blocks may move when the vector grows.
      byName[open->name] = blocks.size() - 1;
      byName[open->cls] = blocks.size() - 1;
      open = nullptr;
      comments.clear();
      continue;
    }
    if (k == "nopublish") {
      open->publish = false;
      continue;
    }
    if (k == "like") {
      if (w.size() != 2 || !byName.count(w[1])) Fail(n, "like needs an earlier block");
      // Since a block is entered at its end line, it can't name itself here, so the rows being
      // read are never the ones being appended to.
      const Block& from = blocks[byName[w[1]]];
      for (Row r : from.rows) {
        r.comments.clear();
        open->rows.push_back(r);
      }
      continue;
    }
    Row r;
    r.kind = k;
    r.comments = comments;
    comments.clear();
    if (k == "decl" || k == "member" || k == "method") {
      // The text after the kind word is kept whole, blanks and commas included: "decl int Size()"
      // gives "int Size()". The search hits the kind word itself, as that is the first word of the
      // line.
      r.raw = Trim(body.substr(body.find(k) + k.size()));
      open->rows.push_back(r);
      continue;
    }
    if (k == "columns") {
      // Column<n> reads of a tabular row, in the order listed ("1-23" is a
      // range): an interface declares them, a segment answers them through
      // GetColumnValue.
      for (size_t i = 1; i < w.size(); ++i) {
        const auto dash = w[i].find('-');
        // atoi stops at the dash, so "1-23" gives 1 here and 23 below; a word that is no number
        // gives 0 and is refused.
        const int from = std::atoi(w[i].c_str());
        const int to = dash == std::string::npos ? from : std::atoi(w[i].c_str() + dash + 1);
        if (from <= 0 || to < from) Fail(n, "columns takes numbers and ranges from 1");
        for (int c = from; c <= to; ++c) {
          Row col = r;
          const std::string name = "std::string Column" + std::to_string(c) + "()";
          if (open->what == Block::Segment) {
            // In a segment the column is a method row with its body, which the class takes over
            // unchanged. In a type block it becomes a decl, a pure operation of the interface.
            // Declares skips method rows, so the segment's own interface doesn't show the columns.
            col.kind = "method";
            col.raw = name + " override { return GetColumnValue(" + std::to_string(c) + "); }";
          } else {
            col.kind = "decl";
            col.raw = name;
          }
          open->rows.push_back(col);
          r.comments.clear();
        }
      }
      continue;
    }
    if (w.size() < 2) Fail(n, "a row needs a name");
    r.name = w[1];
    if (k == "hook") {
      open->rows.push_back(r);
      continue;
    }
    const bool seg = open->what == Block::Segment;
    // For a type, the address is used in the code of its class alone, so a type marked noclass
    // lists its rows without one. A segment's rows carry their field number either way.
    const bool addressed = seg || open->hasClass;
    size_t i = 2;
    auto next = [&](const char* what) {
      if (i >= w.size()) Fail(n, std::string(k) + " needs " + what);
      return w[i++];
    };
    if (k == "str" || k == "ts" || k == "field" || (k == "bool" && seg)) {
      if (addressed) r.address = next("an address");
    } else if (k == "custom") {
      // A custom row has an address only when the next word begins with a digit; otherwise that
      // word is read as a flag. The class declares the row's accessors, but the source writers
      // have no branch that gives them a body.
      if (seg && i < w.size() && std::isdigit(static_cast<unsigned char>(w[i][0]))) r.address = w[i++];
    } else if (k == "child") {
      if (addressed) r.address = next("an address");
      r.iface = next("an interface");
      r.cls = ClassOf(r.iface);
      // A class name is told from a flag by its leading T. Without one the class follows from the
      // interface, IHL7CE giving THL7CE.
      if (i < w.size() && w[i][0] == 'T') r.cls = w[i++];
    } else if (k == "self") {
      r.iface = next("an interface");
    } else if (k == "part" && seg) {
      r.address = next("a field number");
      r.cls = next("a class");
      // A part row gives the class a nested object at a field and nothing more: no accessors, no
      // property and no copying.
      r.publish = false;
    } else if (k == "repeat" && seg) {
      r.address = next("a field number");
      if (i < w.size() && w[i][0] == 'I') {
        r.iface = w[i++];
        r.cls = ClassOf(r.iface);
        if (i < w.size() && w[i][0] == 'T') r.cls = w[i++];
      }
      r.publish = false;
    } else {
      Fail(n, "unknown row " + k);
    }
    for (; i < w.size(); ++i) {
      const std::string& f = w[i];
      if (f == "nopub") r.publish = false;
      else if (f == "own") r.own = true;
      else if (f == "other") r.other = true;
      else if (f == "nocopy") r.nocopy = true;
      else if (f == "add") r.add = true;
      else if (f == "list") r.list = true;
      else if (f == "byhand") r.byhand = true;
      else if (f == "delete") r.del = true;
      else if (f == "noswap") r.noswap = true;
      else if (f.rfind("list=", 0) == 0) {
        r.list = true;
        r.listName = f.substr(5);
      } else Fail(n, "unknown flag " + f);
    }
    // The view's getter is built from listName, so a plain list flag uses the row's own name,
    // while "repeat Foo 5 list=Bar" gives GetBar_List beside GetFoo.
    if (r.list && r.listName.empty()) r.listName = r.name;
    if (k == "str" && seg) Fail(n, "segments take field, not str");
    open->rows.push_back(r);
  }
  if (open) Fail(n, "block " + open->name + " not ended");
  return blocks;
}

// ---- Interface membership

using Index = std::map<std::string, const Block*>;

// The keys are block names such as CE, because that is what extends gives. The values point into
// the vector, which must outlive the index and not grow meanwhile. Class blocks are left out, as
// they have no interface to extend.
Index ByShort(const std::vector<Block>& blocks) {
  Index m;
  for (const auto& b : blocks)
    if (b.what != Block::Class) m[b.name] = &b;
  return m;
}

// The names the interface chain above a block already declares.
std::set<std::string> BaseMembers(const Block& b, const Index& index) {
  std::set<std::string> names;
  // Climbs from base to base until a block extends nothing. Rows marked own or other are passed
  // over, since the interface of their block doesn't declare them. The result lets Declares skip a
  // row that a block repeats from its base, for instance through like.
  for (std::string e = b.extends; !e.empty();) {
    auto it = index.find(e);
    if (it == index.end()) Fail(b.line, "unknown base " + e);
    for (const auto& r : it->second->rows)
      if (IsValueRow(r) && !r.own && !r.other) names.insert(r.name);
    e = it->second->extends;
  }
  return names;
}

std::string BaseInterface(const Block& b, const Index& index) {
  if (b.extends.empty()) return "IInterface";
  return index.at(b.extends)->iface;
}

// A row the block's own interface declares.
bool Declares(const Row& r, const std::set<std::string>& base) {
  if (r.kind == "hook" || r.kind == "member" || r.kind == "method" || r.kind == "part" || r.own || r.other)
    return false;
  if (r.kind == "decl") return true;
  return !base.count(r.name);
}

// A row the copy routine carries over.
bool Copies(const Row& r) { return IsValueRow(r) && !r.own && !r.other && !r.nocopy; }

std::string TypeOf(const Row& r) { return r.iface.empty() ? "std::string" : "Ref<" + r.iface + ">"; }
std::string ParamOf(const Row& r) { return "const " + TypeOf(r) + "& Value"; }

// ---- Interfaces

void WriteComments(std::ostream& h, const std::vector<std::string>& lines, const std::string& indent) {
  for (const auto& c : lines) h << indent << "//" << (c.empty() ? "" : " ") << c << "\n";
}

void WriteInterface(std::ostream& h, const Block& b, const Index& index) {
  h << "\n";
  WriteComments(h, b.doc, "");
  // The inheritance is virtual because a class can reach IInterface by several paths, through its
  // own interface and the further ones, and must end up with a single one.
  h << "class " << b.iface << " : public virtual " << BaseInterface(b, index) << " {\n public:\n";
  if (b.guid != "-") h << "  static constexpr TGUID IID{\"" << b.guid << "\"};\n";
  const auto base = BaseMembers(b, index);
  for (const auto& r : b.rows) {
    if (!Declares(r, base)) continue;
    WriteComments(h, r.comments, "  ");
    const std::string num = b.what == Block::Segment && !r.address.empty() ? "  // " + r.address : "";
    if (r.kind == "decl") {
      h << "  virtual " << r.raw << " = 0;\n";
    } else if (r.kind == "repeat") {
      h << "  virtual int Get" << r.name << "Count() = 0;" << num << "\n"
        << "  virtual " << TypeOf(r) << " Get" << r.name << "(int Index) = 0;\n"
        << "  virtual void Set" << r.name << "(int Index, " << ParamOf(r) << ") = 0;\n";
      if (r.list) h << "  virtual Ref<" << ListOf(r.iface) << "> Get" << r.listName << "_List() = 0;\n";
      if (r.add) h << "  virtual void Add" << r.name << "(" << ParamOf(r) << ") = 0;\n";
      if (r.del)
        h << "  virtual void Delete" << r.name << "(int Index) = 0;\n"
          << "  virtual void Swap" << r.name << "(int Index1, int Index2) = 0;\n";
    } else if (r.kind == "bool") {
      h << "  virtual bool Get" << r.name << "() = 0;" << num << "\n"
        << "  virtual void Set" << r.name << "(bool Value) = 0;\n";
    } else {
      const std::string t = (r.kind == "child" || r.kind == "self") ? TypeOf(r) : "std::string";
      h << "  virtual " << t << " Get" << r.name << "() = 0;" << num << "\n"
        << "  virtual void Set" << r.name << "(const " << t << "& Value) = 0;\n";
    }
  }
  h << "};\n";
}

// Ahead: blocks of the other table whose interfaces are only declared here,
// so an operation may take them (a query written into its QRD).
void WriteInterfaces(std::ostream& h, const std::vector<Block>& blocks, const Index& index, const std::string& table,
                     const std::string& intro, const std::string& include, const std::vector<Block>& ahead = {}) {
  h << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n" << intro
    << "#pragma once\n\n#include <iosfwd>\n#include <string>\n#include <vector>\n\n" << include
    << "\nnamespace qv {\n\n";
  // The interfaces are declared before the first one is defined, so they can refer to each other
  // in any order. An interface must still come after the one it extends in the table, as a base
  // class has to be complete.
  for (const auto* list : {&ahead, &blocks})
    for (const auto& b : *list)
      if (b.what != Block::Class) h << "class " << b.iface << ";\n";
  for (const auto& b : blocks)
    if (b.what != Block::Class) WriteInterface(h, b, index);
  h << "\n}  // namespace qv\n";
}

// ---- Copy routines

std::string CopySignature(const Block& b) {
  // Declaration and definition share this text, so they can't drift apart. The name comes from the
  // block, while the generated setters call CopyOf, which starts from the interface; for a block
  // with an interface option both must lead to the same name.
  return "void Copy" + b.name + "(const Ref<" + b.iface + ">& Source, const Ref<" + b.iface + ">& Dest)";
}

// Writes one row's step, either the transfer from Source or, with clear set, the emptying of Dest.
// The written text relies on the checks that WriteCopy puts before it: Dest is not null there, and
// Source is null just in the clear part.
void WriteCopyLine(std::ostream& s, const Block& b, const Row& r, bool clear) {
  const std::string& N = r.name;
  if (r.kind == "hook") {
    // A hook gets the same call in both parts, so the hook of a clear block must cope with a
    // missing Source, while that of a keep block is reached with both given.
    s << "  " << N << "(Source, Dest);\n";
    return;
  }
  const bool composite = !r.iface.empty();
  if (r.kind == "repeat") {
    // Deleting runs from the last repetition down, because removing one moves the later ones
    // forward: with three, the indices are 2, 1, 0. The transfer then fills Dest from 0 to n - 1
    // in turn.
    if (r.del) {
      // Dest keeps none of its own repetitions.
      s << "  for (int i = Dest->Get" << N << "Count(); i-- > 0;) Dest->Delete" << N << "(i);\n";
      if (!clear)
        s << "  for (int i = 0, n = Source->Get" << N << "Count(); i < n; ++i) Dest->Set" << N
          << "(i, Source->Get" << N << "(i));\n";
    } else if (r.list && !b.byindex) {
      s << "  " << ListCopyOf(r.iface) << "(" << (clear ? "nullptr" : "Source->Get" + r.listName + "_List()")
        << ", Dest->Get" << r.listName << "_List());\n";
    } else if (clear) {
      s << "  for (int i = 0, n = Dest->Get" << N << "Count(); i < n; ++i) Dest->Set" << N << "(i, "
        << (composite ? "nullptr" : "{}") << ");\n";
    } else {
      s << "  for (int i = 0, n = Source->Get" << N << "Count(); i < n; ++i) Dest->Set" << N << "(i, Source->Get" << N
        << "(i));\n";
    }
    return;
  }
  // Clearing a nested value calls its setter with null, and the generated setters hand that to the
  // nested type's copy routine. The value is thus emptied only if that routine does so on a
  // missing Source, as those of clear blocks do.
  if (clear)
    s << "  Dest->Set" << N << "(" << (r.kind == "bool" ? "false" : composite ? "nullptr" : "{}") << ");\n";
  else
    s << "  Dest->Set" << N << "(Source->Get" << N << "());\n";
}

void WriteCopy(std::ostream& s, const Block& b) {
  if (b.copy == "list") {
    // The block's name must end in List: CEList without its last 4 letters gives CE, so the items
    // are copied with CopyCE.
    const std::string item = b.name.substr(0, b.name.size() - 4);
    s << "\n" << CopySignature(b) << " {\n  detail::CopyListItems<" << b.items << ">(Source, Dest, &Copy" << item
      << ");\n}\n";
    return;
  }
  s << "\n" << CopySignature(b) << " {\n  if (!Dest) return;\n";
  if (b.copy == "clear") {
    s << "  if (!Source) {\n";
    // In a clear block a copied row is written twice, once into the branch for a missing Source,
    // which then returns, and once as a transfer. Hooks keep their place among the rows in both,
    // so a hook can rely on the rows listed before it being done.
    for (const auto& r : b.rows)
      if (Copies(r) || r.kind == "hook") WriteCopyLine(s, b, r, true);
    s << "    return;\n  }\n";
  } else {
    s << "  if (!Source) return;\n";
  }
  for (const auto& r : b.rows)
    if (Copies(r) || r.kind == "hook") WriteCopyLine(s, b, r, false);
  s << "}\n";
}

void WriteCopies(std::ostream& s, const std::vector<Block>& blocks, const std::string& table) {
  s << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n"
    << "#include \"hl7/hl7_copy.h\"\n\n#include \"hl7/hl7_copy_lists.h\"\n\nnamespace qv {\n";
  for (const auto& b : blocks)
    if (b.what != Block::Class && (b.copy == "clear" || b.copy == "keep" || b.copy == "list")) WriteCopy(s, b);
  s << "\n}  // namespace qv\n";
}

void WriteCopyHeader(std::ostream& h, const std::vector<Block>& types, const std::vector<Block>& segments) {
  h << "// Generated by qv_hl7typegen from the data-type and segment tables: edit\n"
    << "// the tables, not this file.\n"
    << "//\n"
    << "// Copy routines: one per data type, list and segment, each taking\n"
    << "// (Source, Dest) of the same interface. They work only through the\n"
    << "// interfaces, so any implementation can be copied into any other. A\n"
    << "// missing Dest does nothing; what a missing Source does is noted per\n"
    << "// routine (segments: nothing unless noted).\n"
    << "#pragma once\n\n#include \"hl7/hl7_copy_support.h\"\n#include \"hl7/hl7_segments.h\"\n\nnamespace qv {\n\n";
  auto declare = [&](const Block& b) {
    if (b.what == Block::Class || b.copy == "uncopied") return;
    h << CopySignature(b) << ";";
    if (b.copy == "clear") h << "  // a missing Source empties Dest";
    else if (b.what == Block::Type && b.copy == "keep") h << "  // a missing Source changes nothing";
    else if (b.copy == "byhand") h << "  // written by hand";
    else if (b.copy == "list") h << "  // empties Dest, then copies every item";
    h << "\n";
  };
  for (const auto& b : types) declare(b);
  h << "\n";
  for (const auto& b : segments) declare(b);
  h << "\n// Hand-written parts of the generated copy routines.\n";
  std::set<std::string> hooks;
  for (const auto* list : {&types, &segments})
    for (const auto& b : *list)
      for (const auto& r : b.rows)
        if (r.kind == "hook" && hooks.insert(r.name).second)
          h << "void " << r.name << "(const Ref<" << b.iface << ">& Source, const Ref<" << b.iface << ">& Dest);\n";
  // The traits call the segment's copy routine, so a segment without one is skipped. Class blocks
  // drop out by the same test, since Read sets them to uncopied.
  for (const auto& b : segments) {
    if (b.copy == "uncopied") continue;
    h << "\ntemplate <>\nstruct THL7SegmentTraits<" << b.iface << "> {\n"
      << "  static constexpr std::string_view Name = \"" << b.iface << "\";\n"
      << "  static constexpr bool Strict = " << (b.strict ? "true" : "false") << ";\n"
      << "  static void Copy(const Ref<" << b.iface << ">& Source, const Ref<" << b.iface
      << ">& Dest) { Copy" << b.name << "(Source, Dest); }\n};\n";
  }
  h << "\n}  // namespace qv\n";
}

// ---- Data-type classes

std::string Ov(const Row& r) { return r.own ? "" : " override"; }

// A class block's text goes out as it stands, so an override must be written in the table. In a
// type block the interface declares the operation, and override is added here.
std::string DeclOf(const Block& b, const Row& r) {
  return b.what == Block::Class ? r.raw : r.raw + " override;";
}

std::vector<std::string> ClassInterfaces(const Block& b) {
  std::vector<std::string> v;
  if (b.what != Block::Class) v.push_back(b.iface);
  for (const auto& a : b.also) v.push_back(a);
  return v;
}

// Classes go out in table order. A block whose base class comes from the same table must therefore
// stand after it, as a forward declaration is not enough to derive from.
void WriteTypeClassHeader(std::ostream& h, const Block& b) {
  const bool derived = !b.classBase.empty();
  const std::string base = derived ? b.classBase : "THL7MessageBase";
  const auto ifaces = ClassInterfaces(b);
  h << "\n";
  WriteComments(h, b.doc, "");
  h << "class " << b.cls << " : public " << base;
  for (const auto& i : ifaces) h << ", public virtual " << i;
  // IPublished is named only at the root of a chain. A derived class with rows that publishes
  // needs a base that brings it in, or its GetPropertyTable has nothing to override.
  if (b.publish && !derived) h << ", public IPublished";
  h << " {\n public:\n";
  // With a base and no rows the class adds just a name and interfaces, so it inherits the
  // constructors. WriteTypeClassSource leaves on the same test; changing one of them alone would
  // give declarations without definitions, or the reverse.
  if (derived && b.rows.empty()) {
    h << "  using " << base << "::" << base << ";\n};\n";
    return;
  }
  h << "  explicit " << b.cls << "(THL7MessageSegment* RootSegment);\n";
  for (const auto& r : b.rows) {
    if (r.kind == "decl") {
      h << "  " << DeclOf(b, r) << "\n";
      continue;
    }
    if (!IsValueRow(r)) continue;
    const std::string t = (r.kind == "child" || r.kind == "self") ? TypeOf(r) : "std::string";
    h << "  " << t << " Get" << r.name << "()" << Ov(r) << ";\n"
      << "  void Set" << r.name << "(const " << t << "& Value)" << Ov(r) << ";\n";
  }
  if (b.publish) {
    h << "\n  static const TPropertyTable& PropertyTable();\n"
      << "  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }\n";
  }
  h << "\n protected:\n";
  for (const auto& r : b.rows) {
    if (r.kind == "child") h << "  " << r.cls << "* F" << r.name << " = nullptr;\n";
    if (r.kind == "ts") h << "  THL7TS* F" << r.name << " = nullptr;\n";
    if (r.kind == "member") h << "  " << r.raw << "\n";
  }
  h << "};\n";
}

void WritePropertyTable(std::ostream& s, const Block& b) {
  const std::string& C = b.cls;
  s << "const TPropertyTable& " << C << "::PropertyTable() {\n"
    << "  static const TPropertyTable t = TPropertyTableBuilder<" << C << ">()\n";
  for (const auto& r : b.rows) {
    if (!r.publish || !IsValueRow(r) || r.kind == "repeat") continue;
    // Nested values are published with a reader alone, texts and bools with a setter too. The
    // const_cast in the written readers is needed because the builder passes a const object while
    // the generated getters are not const.
    if (r.kind == "child" || r.kind == "self")
      s << "      .Object(\"" << r.name << "\", [](" << C << "& o) { return o.Get" << r.name << "(); })\n";
    else if (r.kind == "bool")
      s << "      .Bool(\"" << r.name << "\", [](const " << C << "& o) { return const_cast<" << C << "&>(o).Get"
        << r.name << "(); }, &" << C << "::Set" << r.name << ")\n";
    else
      s << "      .Str(\"" << r.name << "\", [](const " << C << "& o) { return const_cast<" << C << "&>(o).Get"
        << r.name << "(); }, &" << C << "::Set" << r.name << ")\n";
  }
  s << "      .Build();\n  return t;\n}\n";
}

void WriteTypeClassSource(std::ostream& s, const Block& b) {
  if (!b.classBase.empty() && b.rows.empty()) return;
  const std::string& C = b.cls;
  const std::string base = b.classBase.empty() ? "THL7MessageBase" : b.classBase;
  s << "\n// ---- " << C << "\n\n";
  s << C << "::" << C << "(THL7MessageSegment* RootSegment) : " << base << "(RootSegment) {\n";
  for (const auto& r : b.rows) {
    if (r.kind == "child") s << "  F" << r.name << " = AddPart(new " << r.cls << "(RootSegment), " << r.address << ");\n";
    if (r.kind == "ts") s << "  F" << r.name << " = AddPart(new THL7TS(RootSegment), " << r.address << ");\n";
  }
  s << "}\n";
  for (const auto& r : b.rows) {
    const std::string& P = r.name;
    if (r.kind == "str") {
      s << "std::string " << C << "::Get" << P << "() { return GetPart(" << Address(r.address) << "); }\n"
        << "void " << C << "::Set" << P << "(const std::string& Value) { SetPart(Value, " << Address(r.address)
        << "); }\n";
    } else if (r.kind == "ts") {
      s << "std::string " << C << "::Get" << P << "() { return F" << P << "->GetFormattedTime(); }\n"
        << "void " << C << "::Set" << P << "(const std::string& Value) { F" << P << "->SetFormattedTime(Value); }\n";
    } else if (r.kind == "child" || r.kind == "self") {
      // self answers the object itself under another interface, child its nested part. Both
      // setters copy into what the getter answers and never replace it, so a reference obtained
      // earlier sees the new content.
      const std::string target = r.kind == "child" ? "F" + P : "this";
      s << TypeOf(r) << " " << C << "::Get" << P << "() { return " << TypeOf(r) << "(" << target << "); }\n"
        << "void " << C << "::Set" << P << "(" << ParamOf(r) << ") { " << CopyOf(r.iface) << "(Value, Get" << P
        << "()); }\n";
    }
  }
  if (b.publish) WritePropertyTable(s, b);
}

// ---- Segment classes

void WriteSegmentClassHeader(std::ostream& h, const Block& b) {
  h << "\n";
  WriteComments(h, b.doc, "");
  h << "class " << b.cls << " : public THL7MessageSegment, public virtual " << b.iface;
  for (const auto& a : b.also) h << ", public virtual " << a;
  if (b.publish) h << ", public IPublished";
  h << " {\n public:\n  explicit " << b.cls << "(const Ref<IHL7Message>& Message);\n";
  for (const auto& r : b.rows) {
    const std::string& P = r.name;
    const std::string o = Ov(r);
    if (r.kind == "decl") {
      h << "  " << r.raw << " override;\n";
    } else if (r.kind == "method") {
      // A method row brings its own body, and its own override if it needs one, so the source file
      // has nothing to add for it.
      h << "  " << r.raw << "\n";
    } else if (r.kind == "member" || r.kind == "hook" || r.kind == "part") {
      continue;
    } else if (r.kind == "bool") {
      h << "  bool Get" << P << "()" << o << ";\n  void Set" << P << "(bool Value)" << o << ";\n";
    } else if (r.kind == "repeat") {
      h << "  int Get" << P << "Count()" << o << ";\n"
        << "  " << TypeOf(r) << " Get" << P << "(int Index)" << o << ";\n"
        << "  void Set" << P << "(int Index, " << ParamOf(r) << ")" << o << ";\n";
      if (r.list) h << "  Ref<" << ListOf(r.iface) << "> Get" << r.listName << "_List()" << o << ";\n";
      if (r.add) h << "  void Add" << P << "(" << ParamOf(r) << ")" << o << ";\n";
      if (r.del)
        h << "  void Delete" << P << "(int Index)" << o << ";\n  void Swap" << P << "(int Index1, int Index2)" << o
          << ";\n";
    } else {
      const std::string t = r.kind == "child" ? TypeOf(r) : "std::string";
      h << "  " << t << " Get" << P << "()" << o << ";\n"
        << "  void Set" << P << "(const " << t << "& Value)" << o << ";\n";
    }
  }
  if (!b.noassign) h << "  void HL7Assign(const Ref<IInterface>& Source) override;\n";
  if (b.publish) {
    h << "\n  static const TPropertyTable& PropertyTable();\n"
      << "  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }\n";
  }
  h << "\n protected:\n";
  for (const auto& r : b.rows) {
    // A repeat of nested values has one object for all its repetitions, which the getter moves;
    // repetitions of text need none. These conditions must match those in the constructor that
    // WriteSegmentClassSource writes, which sets the pointers.
    if (r.kind == "child" || r.kind == "part" || (r.kind == "repeat" && !r.iface.empty()))
      h << "  " << r.cls << "* F" << r.name << " = nullptr;\n";
    if (r.kind == "ts") h << "  THL7TS* F" << r.name << " = nullptr;\n";
    if (r.kind == "member") h << "  " << r.raw << "\n";
  }
  h << "};\n";
}

// Groups list block names such as PID, not class names. A segment found here gets no registration
// of its own, so it isn't registered a second time beside its group.
bool Grouped(const std::string& name) {
  for (const auto& g : gRegistrations)
    for (const auto& n : g.names)
      if (n == name) return true;
  return false;
}

void WriteSegmentClassSource(std::ostream& s, const Block& b) {
  const std::string& C = b.cls;
  s << "\n// ---- " << C << "\n\n";
  s << C << "::" << C << "(const Ref<IHL7Message>& Message) : THL7MessageSegment(Message) {\n";
  for (const auto& r : b.rows) {
    std::string cls;
    if (r.kind == "child" || r.kind == "part" || (r.kind == "repeat" && !r.iface.empty())) cls = r.cls;
    if (r.kind == "ts") cls = "THL7TS";
    if (cls.empty()) continue;
    s << "  F" << r.name << " = AddPart(new " << cls << "(this), 0);\n"
      << "  F" << r.name << "->SetField(" << r.address << ");\n";
  }
  s << "}\n";
  for (const auto& r : b.rows) {
    const std::string& P = r.name;
    const std::string& n = r.address;
    // A byhand row is still declared and its part still created; just the bodies are skipped,
    // Delete and Swap included. They have to be defined by hand, or the program doesn't link.
    if (r.byhand) continue;
    if (r.kind == "bool") {
      s << "bool " << C << "::Get" << P << "() { return GetFieldBool(" << n << "); }\n"
        << "void " << C << "::Set" << P << "(bool Value) { SetFieldBool(" << n << ", Value); }\n";
    } else if (r.kind == "field") {
      s << "std::string " << C << "::Get" << P << "() { return GetFieldValue(" << n << "); }\n"
        << "void " << C << "::Set" << P << "(const std::string& Value) { SetFieldValue(" << n << ", Value); }\n";
    } else if (r.kind == "ts") {
      s << "std::string " << C << "::Get" << P << "() { return F" << P << "->GetFormattedTime(); }\n"
        << "void " << C << "::Set" << P << "(const std::string& Value) { F" << P << "->SetFormattedTime(Value); }\n";
    } else if (r.kind == "child") {
      s << TypeOf(r) << " " << C << "::Get" << P << "() { return " << TypeOf(r) << "(F" << P << "); }\n"
        << "void " << C << "::Set" << P << "(" << ParamOf(r) << ") { " << CopyOf(r.iface) << "(Value, Get" << P
        << "()); }\n";
    } else if (r.kind == "repeat" && r.iface.empty()) {
      s << "int " << C << "::Get" << P << "Count() { return RepeatCount(" << n << "); }\n"
        << "std::string " << C << "::Get" << P << "(int Index) { return GetRepeatValue(" << n << ", Index); }\n"
        << "void " << C << "::Set" << P << "(int Index, const std::string& Value) { SetRepeatValue(" << n
        << ", Index, Value); }\n";
      if (r.add)
        s << "void " << C << "::Add" << P << "(const std::string& Value) { SetRepeatValue(" << n << ", RepeatCount("
          << n << "), Value); }\n";
      if (r.list)
        s << "Ref<IHL7StringList> " << C << "::Get" << r.listName << "_List() { return MakeFieldStringList(this, " << n
          << "); }\n";
    } else if (r.kind == "repeat") {
      // The getter moves the one shared part to repetition Index + 1 and answers that part. Get(0)
      // followed by Get(1) gives two references to one object, now standing at repetition 2, so a
      // caller must finish with one item before asking for the next.
      s << "int " << C << "::Get" << P << "Count() { return RepeatCount(" << n << "); }\n"
        << TypeOf(r) << " " << C << "::Get" << P << "(int Index) {\n  F" << P
        << "->SetRepetition(Index + 1);\n  return " << TypeOf(r) << "(F" << P << ");\n}\n"
        << "void " << C << "::Set" << P << "(int Index, " << ParamOf(r) << ") { " << CopyOf(r.iface)
        << "(Value, Get" << P << "(Index)); }\n";
      if (r.add)
        s << "void " << C << "::Add" << P << "(" << ParamOf(r) << ") { " << CopyOf(r.iface) << "(Value, Get" << P
          << "(RepeatCount(" << n << "))); }\n";
      if (r.list)
        s << "Ref<" << ListOf(r.iface) << "> " << C << "::Get" << r.listName << "_List() {\n  return MakeFieldList<TGeneric"
          << ShortOf(r.iface) << "ListAdapter, " << r.iface << ">(this, " << n << ", F" << P
          << (r.noswap ? ", false" : "") << ");\n}\n";
    }
    // The interface counts from 0 and these two helpers from 1, hence the + 1: Delete(0) removes
    // repetition 1. The value helpers for text repetitions above take the index unchanged, so the
    // two conventions must not be mixed.
    if (r.kind == "repeat" && r.del)
      s << "void " << C << "::Delete" << P << "(int Index) { DeleteRepetition(" << n << ", Index + 1); }\n"
        << "void " << C << "::Swap" << P << "(int Index1, int Index2) { SwapRepetitions(" << n
        << ", Index1 + 1, Index2 + 1); }\n";
  }
  if (!b.noassign)
    s << "void " << C << "::HL7Assign(const Ref<IInterface>& Source) { HL7AssignSegment<" << b.iface
      << ">(Source, Ref<" << b.iface << ">(this)); }\n";
  if (b.publish) WritePropertyTable(s, b);
  if (Grouped(b.name)) return;
  // The registration runs while the constants of the file are initialised; the comma expression
  // turns the call into the value true. The factory passes an empty message reference, so the
  // constructor of a segment has to work without a message.
  s << "namespace {\nconst bool registered" << C << " = (RegisterClass(\"" << C
    << "\", [] { return static_cast<TObject*>(new " << C << "(Ref<IHL7Message>())); }), true);\n}  // namespace\n";
}

// The registration groups, after every class of the file.
void WriteRegistrations(std::ostream& s, const std::vector<Block>& blocks) {
  for (const auto& g : gRegistrations) {
    s << "\nnamespace {\n// " << g.unit << ": registered together, in this order";
    if (!g.guard.empty()) s << ", none once " << g.guard << " is";
    s << ".\nconst bool registered" << g.unit << " = (RegisterClassGroup(\"" << g.guard << "\", {\n";
    for (const auto& name : g.names) {
      // A name must belong to a segment block of this table that has a class. That is checked here
      // and not in Read, because a register statement may stand before the blocks it names.
      const Block* found = nullptr;
      for (const auto& b : blocks)
        if (b.what == Block::Segment && b.name == name) found = &b;
      if (!found || !found->hasClass) Fail(g.line, "register names " + name + ", which has no class");
      s << "    {\"" << found->cls << "\", [] { return static_cast<TObject*>(new " << found->cls
        << "(Ref<IHL7Message>())); }},\n";
    }
    s << "}), true);\n}  // namespace\n";
  }
}

// ---- Field-access tables

// The interface that declares an "other" row: the first of the block's
// further interfaces whose block has a row of that name.
std::string DeclaringInterface(const Block& b, const Row& r, const std::vector<Block>& blocks) {
  for (const auto& a : b.also)
    for (const auto& o : blocks)
      if (o.what != Block::Class && o.iface == a)
        for (const auto& x : o.rows)
          if (x.name == r.name && !x.other && !x.own) return a;
  // Only blocks of the same table are searched. Without a hit the row keeps its entry in the field
  // table, by name and kind, but with null functions, as own rows do.
  return {};
}

// One row per field of every segment and data-type block, by published
// name, with its accessors through the block's interface.
void WriteFieldAccess(std::ostream& s, const std::vector<Block>& blocks) {
  const std::string O = "const Ref<IInterface>& o";
  std::vector<const Block*> tables;
  for (const auto& b : blocks) {
    if (b.what == Block::Class) continue;
    s << "\nconst THL7FieldAccess kAccess" << b.name << "[] = {\n";
    size_t n = 0;
    for (const auto& r : b.rows) {
      if (!IsValueRow(r)) continue;
      const std::string I = r.other ? DeclaringInterface(b, r, blocks) : (r.own ? "" : b.iface);
      const bool composite = r.kind == "child" || r.kind == "self";
      const bool repeat = r.kind == "repeat";
      // What is neither nested nor repeated counts as Text. That includes bool rows, whose
      // functions stay null because a bool getter doesn't fit the text signature.
      const std::string kind = composite ? "Composite" : repeat ? "List" : "Text";
      const std::string cast = "As<" + I + ">(o)";
      // Collects the ten initialisers of one entry in order: name, kind, interface, two text
      // functions, two object functions, list name and two list functions. Each branch below adds
      // its full share, nulls included, or the later ones would slip into the wrong places. The
      // filler entry for an empty block has to keep the same ten.
      std::vector<std::string> parts = {"\"" + r.name + "\"", "THL7FieldKind::" + kind, "\"" + r.iface + "\""};
      if (!composite && !repeat && r.kind != "bool" && !I.empty()) {
        parts.push_back("[](" + O + ") { return " + cast + "->Get" + r.name + "(); }");
        parts.push_back("[](" + O + ", const std::string& v) { " + cast + "->Set" + r.name + "(v); }");
      } else {
        parts.insert(parts.end(), {"nullptr", "nullptr"});
      }
      if (composite && !I.empty()) {
        parts.push_back("[](" + O + ") { return Ref<IInterface>(" + cast + "->Get" + r.name + "()); }");
        parts.push_back("[](" + O + ", const Ref<IInterface>& v) {\n       const auto value = As<" + r.iface +
                        ">(v);\n       " + cast + "->Set" + r.name + "(value);\n     }");
      } else {
        parts.insert(parts.end(), {"nullptr", "nullptr"});
      }
      if (repeat && r.list && !I.empty()) {
        parts.push_back("\"" + r.listName + "_List\"");
        parts.push_back("[](" + O + ") { return Ref<IInterface>(" + cast + "->Get" + r.listName + "_List()); }");
        parts.push_back("[](" + O + ", const Ref<IInterface>& v) {\n       const auto value = As<" + ListOf(r.iface) +
                        ">(v);\n       " + ListCopyOf(r.iface) + "(value, " + cast + "->Get" + r.listName +
                        "_List());\n     }");
      } else {
        parts.insert(parts.end(), {"\"\"", "nullptr", "nullptr"});
      }
      s << "    {";
      for (size_t p = 0; p < parts.size(); ++p) {
        const bool code = parts[p][0] == '[';
        s << (p == 0 ? "" : code ? ",\n     " : ", ") << parts[p];
      }
      s << "},\n";
      ++n;
    }
    // A block of no fields still needs one element; its count says none.
    if (n == 0) s << "    {\"\", THL7FieldKind::Text, \"\", nullptr, nullptr, nullptr, nullptr, \"\", nullptr, nullptr},\n";
    s << "};\n";
    s << "constexpr size_t kAccess" << b.name << "Count = " << n << ";\n";
    tables.push_back(&b);
  }
  s << "\nconst THL7FieldAccessTable kAccessTables[] = {\n";
  for (const auto* b : tables) {
    std::string extends;
    for (const auto& e : blocks)
      if (e.what != Block::Class && e.name == b->extends) extends = e.iface;
    s << "    {\"" << b->name << "\", \"" << b->iface << "\", \"" << extends << "\", kAccess" << b->name << ", kAccess"
      << b->name << "Count},\n";
  }
  // Within one source file such constants are initialised from top to bottom, so the tables must
  // be written before the registration that reads them.
  s << "};\nconst bool registeredAccess = RegisterHL7FieldAccess(kAccessTables, std::size(kAccessTables));\n";
}

void WriteClasses(std::ostream& h, std::ostream& s, const std::vector<Block>& blocks, const std::string& table,
                  const std::string& header, bool segments) {
  h << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n#pragma once\n\n";
  if (segments)
    h << "#include \"hl7/hl7_segments.h\"\n#include \"hl7types/hl7_segment_support.h\"\n"
      << "#include \"hl7types/hl7_type_classes.h\"\n";
  else
    h << "#include \"hl7types/hl7_datatype_support.h\"\n";
  h << "\nnamespace qv {\n\n";
  std::vector<const Block*> classes;
  for (const auto& b : blocks)
    if (b.what == Block::Class || b.hasClass) classes.push_back(&b);
  for (const auto* b : classes) h << "class " << b->cls << ";\n";
  if (!segments) h << "class THL7TS;\n";
  for (const auto* b : classes) segments ? WriteSegmentClassHeader(h, *b) : WriteTypeClassHeader(h, *b);
  h << "\n}  // namespace qv\n";
  s << "// Generated by qv_hl7typegen from " << table << ": edit the table, not this file.\n"
    << "#include \"" << header << "\"\n\n#include <iterator>\n\n#include \"hl7/hl7_copy.h\"\n"
    << "#include \"hl7types/hl7_field_access.h\"\n";
  if (segments) s << "#include \"hl7types/hl7_list_adapters.h\"\n#include \"platform/class_registry.h\"\n";
  s << "\nnamespace qv {\n";
  for (const auto* b : classes) segments ? WriteSegmentClassSource(s, *b) : WriteTypeClassSource(s, *b);
  if (segments) WriteRegistrations(s, blocks);
  s << "\nnamespace {\n";
  WriteFieldAccess(s, blocks);
  s << "}  // namespace\n";
  s << "\n}  // namespace qv\n";
}

// Rewrites only on change, so dependants are not rebuilt for nothing.
void Put(const std::string& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  std::stringstream was;
  was << old.rdbuf();
  if (old && was.str() == text) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    std::exit(1);
  }
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept. The
// headings written with it name the table without its directory, so they don't change with the
// place of the build.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// ---- The tests' in-memory classes

// What the tables cannot give the in-memory classes, from the hand-written
// file: members per class, rows they take over, and further lines of Fill.
struct TMemByHand {
  std::vector<std::string> members, fills;
  std::set<std::string> rows;
  // Set when a class takes the entry; WriteMemClasses fails on one that stays unused. line is 0
  // until the entry is given, which is how a second entry for the same class is noticed.
  bool used = false;
  int line = 0;
};
using TMemByHandIndex = std::map<std::string, TMemByHand>;

TMemByHandIndex ReadMemByHand(const std::string& file) {
  gFile = file;
  std::ifstream in(file);
  if (!in) Fail(0, "cannot read the file");
  TMemByHandIndex index;
  // Several classes can be open at once: "class A B" gives the lines up to end to both. The
  // pointers stay valid because a std::map doesn't move its elements when others are inserted.
  std::vector<TMemByHand*> open;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const auto w = Words(trimmed);
    if (open.empty()) {
      if (w[0] != "class" || w.size() < 2) Fail(n, "expected class <Name>...");
      for (size_t i = 1; i < w.size(); ++i) {
        TMemByHand& h = index[w[i]];
        if (h.line) Fail(n, w[i] + " was given before");
        h.line = n;
        open.push_back(&h);
      }
      continue;
    }
    if (trimmed == "end") {
      open.clear();
      continue;
    }
    for (TMemByHand* h : open) {
      if (w[0] == "row" && w.size() == 2) h->rows.insert(w[1]);
      else if (w[0] == "fill") h->fills.push_back(Trim(trimmed.substr(4)));
      else h->members.push_back(trimmed);
    }
  }
  if (!open.empty()) Fail(n, "class not ended");
  return index;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A block that has an in-memory class: every copied segment, and every data
// type that is copied or has components, but the list views (written by
// hand in hl7_mem_lists.h).
bool HasMemClass(const Block& b) {
  if (b.what == Block::Class || (b.what == Block::Segment && b.copy == "uncopied")) return false;
  if (b.what == Block::Segment) return true;
  if (EndsWith(b.iface, "List")) return false;
  if (b.copy != "uncopied") return true;
  for (const auto& r : b.rows)
    if (IsValueRow(r)) return true;
  return false;
}

std::string MemOf(const std::string& iface) { return "TMem" + ShortOf(iface); }

// The blocks whose interfaces the block's interface is made of, the root first.
std::vector<const Block*> InterfaceChain(const Block& b, const Index& index) {
  // Starts with the block and puts each base in front, so for C extending B extending A the result
  // is A, B, C. front() is thus the block whose base is looked up next.
  std::vector<const Block*> chain{&b};
  for (std::string e = b.extends; !e.empty(); e = chain.front()->extends) {
    auto it = index.find(e);
    if (it == index.end()) Fail(b.line, "unknown base " + e);
    chain.insert(chain.begin(), it->second);
  }
  return chain;
}

// The name of the operation a "decl" row declares.
std::string DeclName(const Row& r) {
  const auto paren = r.raw.find('(');
  // The name runs from the last of these characters before the parenthesis up to the parenthesis:
  // "std::string Column1()" gives "Column1".
  const auto start = r.raw.find_last_of(" &*>", paren) + 1;
  return r.raw.substr(start, paren - start);
}

// An in-memory class doesn't derive from that of its base block. It has TMemBag and its own
// interface as bases, so it must write out the rows of the whole interface chain, along with the
// hand-written lines given for any block of that chain.
void WriteMemClass(std::ostream& h, const Block& b, const Index& index, TMemByHandIndex& byHand) {
  const std::string C = MemOf(b.iface);
  std::vector<const Row*> rows;
  std::vector<std::string> members, fills, decls;
  std::set<std::string> handRows;
  for (const Block* link : InterfaceChain(b, index)) {
    const auto base = BaseMembers(*link, index);
    for (const auto& r : link->rows) {
      // Each link is tested against its own bases, so a row is gathered at the link that declares
      // it and not again further down the chain.
      if (!Declares(r, base)) continue;
      if (r.kind == "decl") decls.push_back(DeclName(r));
      else rows.push_back(&r);
    }
    auto it = byHand.find(link->name);
    if (it == byHand.end()) continue;
    it->second.used = true;
    members.insert(members.end(), it->second.members.begin(), it->second.members.end());
    fills.insert(fills.end(), it->second.fills.begin(), it->second.fills.end());
    handRows.insert(it->second.rows.begin(), it->second.rows.end());
  }
  for (const auto& name : handRows) {
    bool found = false;
    for (const Row* r : rows) found = found || r->name == name;
    if (!found) Fail(b.line, C + ": the hand-written row " + name + " is none of the block's");
  }
  for (const auto& d : decls) {
    bool found = false;
    // Looks for a blank, the name and an opening parenthesis. " Find(" matches while "*Find("
    // doesn't, so hand-written members have to be spelled that way.
    for (const auto& m : members) found = found || m.find(" " + d + "(") != std::string::npos;
    if (!found) Fail(b.line, C + " has no hand-written " + d + " (the table declares it)");
  }
  h << "\nclass " << C << " : public TMemBag, public " << b.iface << " {\n public:\n";
  std::ostringstream fill;
  for (const Row* row : rows) {
    const Row& r = *row;
    const std::string& N = r.name;
    // A row taken over gets neither accessors nor a line in Fill; the hand-written member and fill
    // lines have to supply both.
    if (handRows.count(N)) continue;
    const std::string I = r.iface, M = I.empty() ? "" : MemOf(I);
    // A bool is kept in the bag as the text -1 or 0, beside the other texts. Reading treats
    // anything but -1 as false.
    if (r.kind == "bool") {
      h << "  bool Get" << N << "() override { return T(\"" << N << "\") == \"-1\"; }\n"
        << "  void Set" << N << "(bool Value) override { T(\"" << N << "\", Value ? \"-1\" : \"0\"); }\n";
      fill << "    Set" << N << "(true);\n";
    } else if (r.kind == "repeat") {
      const bool texts = I.empty();
      h << "  int Get" << N << "Count() override { return " << (texts ? "RepTextCount" : "RepCount") << "(\"" << N
        << "\"); }\n";
      if (texts)
        h << "  std::string Get" << N << "(int Index) override { return RepText(\"" << N << "\", Index); }\n"
          << "  void Set" << N << "(int Index, const std::string& Value) override { SetRepText(\"" << N
          << "\", Index, Value); }\n";
      else
        h << "  Ref<" << I << "> Get" << N << "(int Index) override { return RepItem<" << I << ", " << M << ">(\""
          << N << "\", Index); }\n"
          << "  void Set" << N << "(int Index, const Ref<" << I << ">& Value) override { " << CopyOf(I)
          << "(Value, Get" << N << "(Index)); }\n";
      if (r.add)
        h << "  void Add" << N << "(" << ParamOf(r) << ") override { Set" << N << "(Get" << N
          << "Count(), Value); }\n";
      if (r.list)
        h << "  Ref<" << ListOf(I) << "> Get" << r.listName << "_List() override { return MakeRef<"
          << (texts ? "TMemStringList" : M + "List") << ">(this, \"" << N << "\"); }\n";
      if (r.del)
        h << "  void Delete" << N << "(int Index) override {\n    auto& v = " << (texts ? "Texts" : "Items") << "(\""
          << N << "\");\n    v.erase(v.begin() + Index);\n  }\n"
          << "  void Swap" << N << "(int Index1, int Index2) override {\n    std::swap(" << (texts ? "Texts" : "Items")
          << "(\"" << N << "\").at(Index1), " << (texts ? "Texts" : "Items") << "(\"" << N << "\").at(Index2));\n  }\n";
      // Two repetitions are filled, so a mixed-up order or a copy of just the first one can show.
      // With the Seed "s" a text row Foo gets "s.Foo0" and "s.Foo1".
      for (int i = 0; i < 2; ++i) {
        if (texts) fill << "    Set" << N << "(" << i << ", Seed + \"." << N << i << "\");\n";
        else fill << "    FillBag(Get" << N << "(" << i << "), Seed + \"." << N << i << "\");\n";
      }
    } else if (!I.empty()) {
      h << "  Ref<" << I << "> Get" << N << "() override { return N<" << I << ", " << M << ">(\"" << N << "\"); }\n"
        << "  void Set" << N << "(const Ref<" << I << ">& Value) override { " << CopyOf(I) << "(Value, Get" << N
        << "()); }\n";
      fill << "    FillBag(Get" << N << "(), Seed + \"." << N << "\");\n";
    } else {
      h << "  std::string Get" << N << "() override { return T(\"" << N << "\"); }\n"
        << "  void Set" << N << "(const std::string& Value) override { T(\"" << N << "\", Value); }\n";
      // The text contains the row's own name, so a value copied into the wrong field differs from
      // what belongs there.
      fill << "    Set" << N << "(Seed + \"." << N << "\");\n";
    }
  }
  for (const auto& m : members) h << "  " << m << "\n";
  // The hand-written lines come last in Fill, so they can change what the generated ones have set.
  for (const auto& f : fills) fill << "    " << f << "\n";
  h << "  void Fill(const std::string& Seed) override {\n" << fill.str() << "  }\n};\n";
}

void WriteMemClasses(std::ostream& h, const std::vector<Block>& types, const std::string& typeTable,
                     const std::vector<Block>& segments, const std::string& segmentTable, TMemByHandIndex& byHand,
                     const std::string& handFile) {
  h << "// Generated by qv_hl7typegen from " << BaseName(typeTable) << ", " << BaseName(segmentTable) << " and "
    << BaseName(handFile) << ":\n// edit those, not this file.\n"
    << "//\n"
    << "// In-memory implementations of the data-type and segment interfaces, for\n"
    << "// the tests: every class keeps its content in one TMemBag (text by name,\n"
    << "// nested values, repetitions), so content can be filled and compared\n"
    << "// generically. The list views are written by hand in hl7_mem_lists.h.\n"
    << "#pragma once\n\n#include \"hl7/hl7_mem_bag.h\"\n\nnamespace qv::test {\n\n";
  const Index typeIndex = ByShort(types), segmentIndex = ByShort(segments);
  gFile = typeTable;
  // The type classes are declared ahead because their getters name each other's classes as
  // template arguments. The segments come after the types are defined and need no such list.
  for (const auto& b : types)
    if (HasMemClass(b)) h << "class " << MemOf(b.iface) << ";\n";
  for (const auto& b : types)
    if (HasMemClass(b)) WriteMemClass(h, b, typeIndex, byHand);
  h << "\n}  // namespace qv::test\n\n#include \"hl7/hl7_mem_lists.h\"\n\nnamespace qv::test {\n";
  gFile = segmentTable;
  for (const auto& b : segments)
    if (HasMemClass(b)) WriteMemClass(h, b, segmentIndex, byHand);
  h << "\n}  // namespace qv::test\n";
  gFile = handFile;
  for (const auto& [name, hand] : byHand)
    if (!hand.used) Fail(hand.line, "no in-memory class of " + name);
}

// Class blocks pass in either table. The check has to precede the class writers, as WriteClasses
// picks them for the table as a whole and would treat a stray type block as a segment.
void CheckKind(const std::vector<Block>& blocks, Block::Kind want, const std::string& table) {
  for (const auto& b : blocks)
    if (b.what != Block::Class && b.what != want) {
      gFile = table;
      Fail(b.line, want == Block::Type ? "a data-type table holds type and class blocks"
                                       : "a segment table holds segment blocks");
    }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  // The number of arguments must match exactly. Anything else falls through to the usage text and
  // status 2, while a fault in a table ends with 1.
  if (mode == "core" && argc == 5) {
    const std::string dt = argv[2], st = argv[3], dir = argv[4];
    const auto types = Read(dt);
    CheckKind(types, Block::Type, dt);
    const auto segments = Read(st);
    CheckKind(segments, Block::Segment, st);
    const Index typeIndex = ByShort(types), segmentIndex = ByShort(segments);
    std::ostringstream th, sh, ch, tc, sc;
    // The segments go in as the blocks ahead, so the data-type header declares their interfaces.
    // The segment header includes the data-type header and needs nothing in return.
    WriteInterfaces(th, types, typeIndex, BaseName(dt),
                    "//\n// The typed surface of the HL7 v2 data types: one interface per data type\n"
                    "// and one list interface per repeating type. Text components hold the\n"
                    "// unescaped value; an empty text means absent. The getter of a composite\n"
                    "// component answers the live nested value; its setter copies the given\n"
                    "// value in with the type's copy routine. List views are 0-based (item i is\n"
                    "// repetition i + 1); asking for the item at index Count appends one.\n",
                    "#include \"hl7/hl7_enums.h\"\n#include \"platform/interfaced.h\"\n", segments);
    WriteInterfaces(sh, segments, segmentIndex, BaseName(st),
                    "//\n// The typed surface of the HL7 v2 segments: one interface per segment.\n"
                    "// A repeating field has a count, an item at a 0-based index (repetition\n"
                    "// index + 1), a setter that copies into that item, and maybe a list view\n"
                    "// (suffix _List) and an Add. In MSH, FHS and BHS field numbers run one\n"
                    "// less than the standard's. The trailing comments give the field number.\n",
                    "#include \"hl7/hl7_datatypes.h\"\n");
    WriteCopyHeader(ch, types, segments);
    WriteCopies(tc, types, BaseName(dt));
    WriteCopies(sc, segments, BaseName(st));
    Put(dir + "/hl7_datatypes.h", th.str());
    Put(dir + "/hl7_segments.h", sh.str());
    Put(dir + "/hl7_copy.h", ch.str());
    Put(dir + "/hl7_datatype_copies.cpp", tc.str());
    Put(dir + "/hl7_segment_copies.cpp", sc.str());
    return 0;
  }
  if (mode == "classes" && argc == 5) {
    const std::string table = argv[2], outH = argv[3], outCpp = argv[4];
    const auto blocks = Read(table);
    bool segments = false;
    for (const auto& b : blocks)
      if (b.what == Block::Segment) segments = true;
    CheckKind(blocks, segments ? Block::Segment : Block::Type, table);
    std::ostringstream h, s;
    WriteClasses(h, s, blocks, BaseName(table), "hl7types/" + BaseName(outH), segments);
    Put(outH, h.str());
    Put(outCpp, s.str());
    return 0;
  }
  if (mode == "mem" && argc == 6) {
    const std::string dt = argv[2], st = argv[3], hand = argv[4], out = argv[5];
    const auto types = Read(dt);
    CheckKind(types, Block::Type, dt);
    const auto segments = Read(st);
    CheckKind(segments, Block::Segment, st);
    auto byHand = ReadMemByHand(hand);
    std::ostringstream h;
    WriteMemClasses(h, types, dt, segments, st, byHand, hand);
    Put(out, h.str());
    return 0;
  }
  std::cerr << "usage: qv_hl7typegen core <datatypes.table> <segments.table> <out-dir>\n"
               "       qv_hl7typegen classes <table> <out.h> <out.cpp>\n"
               "       qv_hl7typegen mem <datatypes.table> <segments.table> <byhand> <out.h>\n";
  return 2;
}
