#include "report/ui/addict_spell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>
#include <mutex>

#include "platform/ui/qt_text.h"

namespace qv {

namespace {

const char* const kNoSuggestions = "(no suggestions)";

bool IsWordEdge(QChar c) { return c.isLetterOrNumber(); }

}  // namespace

std::vector<TSpellWord> SpellWords(const QString& text) {
  std::vector<TSpellWord> words;
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n) {
    while (i < n && text[i].isSpace()) ++i;
    int start = i;
    while (i < n && !text[i].isSpace()) ++i;
    int end = i;
    // Punctuation round a word is not part of it; a full stop may be.
    while (start < end && !IsWordEdge(text[start])) ++start;
    while (end > start && !IsWordEdge(text[end - 1]) && text[end - 1] != QLatin1Char('.')) --end;
    if (end > start && text[end - 1] == QLatin1Char('.')) {
      const QString body = text.mid(start, end - start);
      // "e.g." and "Dr." keep their stops; a sentence's end does not.
      if (body.count(QLatin1Char('.')) < 2 && body.size() > 4) --end;
    }
    while (end > start && !IsWordEdge(text[end - 1]) && text[end - 1] != QLatin1Char('.')) --end;
    if (end > start) words.push_back({start, end - start, text.mid(start, end - start)});
  }
  return words;
}

// ---- Live marks ----

TSpellHighlighter::TSpellHighlighter(TSpellChecker& checker, QTextDocument* document)
    : QSyntaxHighlighter(document), Checker(checker) {}

void TSpellHighlighter::highlightBlock(const QString& text) {
  if (!Checker.HasOption(soLiveSpelling)) return;
  QTextCharFormat mark;
  mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  mark.setUnderlineColor(Qt::red);
  const std::vector<TSpellWord> words = SpellWords(text);
  for (size_t i = 0; i < words.size(); ++i) {
    const bool repeated = Checker.HasOption(soRepeated) && i > 0 &&
                          words[i].Text.compare(words[i - 1].Text, Qt::CaseInsensitive) == 0;
    if (repeated || !Checker.IsCorrect(FromQString(words[i].Text)))
      setFormat(words[i].Position, words[i].Length, mark);
  }
}

// ---- The spelling dialog ----

namespace {

// Tab goes through the controls in the order given: the order they are
// read in, not the order they were made in.
void TabInOrder(const std::vector<QWidget*>& controls) {
  QWidget* previous = nullptr;
  for (QWidget* w : controls) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace

TebSpellDialog::TebSpellDialog(TSpellChecker& checker, QWidget* owner)
    : QDialog(owner ? owner->window() : nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint),
      Checker(checker) {
  setWindowTitle(QStringLiteral("Spelling"));
  auto make = [this](const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  NotFoundText = new QLabel(QStringLiteral("Not in dictionary:"), this);
  ReplaceWithText = new QLabel(QStringLiteral("Replace with:"), this);
  SuggestionsText = new QLabel(QStringLiteral("Suggestions:"), this);
  NotFoundEdit = new QLineEdit(this);
  NotFoundEdit->setObjectName(QStringLiteral("NotFoundEdit"));
  NotFoundEdit->setReadOnly(true);
  ReplaceWithEdit = new QLineEdit(this);
  ReplaceWithEdit->setObjectName(QStringLiteral("ReplaceWithEdit"));
  SuggestionsListbox = new QListWidget(this);
  SuggestionsListbox->setObjectName(QStringLiteral("SuggestionsListbox"));
  UndoButton = make("UndoButton", "&Undo");
  OptionsButton = make("OptionsButton", "&Options...");
  IgnoreAllButton = make("IgnoreAllButton", "I&gnore All");
  IgnoreButton = make("IgnoreButton", "&Ignore");
  ChangeAllButton = make("ChangeAllButton", "Change A&ll");
  ChangeButton = make("ChangeButton", "&Change");
  AddButton = make("AddButton", "&Add");
  AutoCorrectButton = make("AutoCorrectButton", "Auto-Co&rrect");
  HelpButton = make("HelpButton", "&Help");
  CancelButton = make("CancelButton", "Cancel");
  HelpButton->setVisible(false);  // no help file to show

  auto* grid = new QGridLayout(this);
  grid->addWidget(NotFoundText, 0, 0);
  grid->addWidget(NotFoundEdit, 1, 0);
  grid->addWidget(ReplaceWithText, 2, 0);
  grid->addWidget(ReplaceWithEdit, 3, 0);
  grid->addWidget(SuggestionsText, 4, 0);
  grid->addWidget(SuggestionsListbox, 5, 0, 6, 1);
  int row = 1;
  for (QPushButton* b : {IgnoreButton, IgnoreAllButton, ChangeButton, ChangeAllButton, AddButton, AutoCorrectButton,
                         OptionsButton, UndoButton, HelpButton, CancelButton})
    grid->addWidget(b, row++, 1);
  TabInOrder({NotFoundEdit, ReplaceWithEdit, SuggestionsListbox, IgnoreButton, IgnoreAllButton, ChangeButton,
              ChangeAllButton, AddButton, AutoCorrectButton, OptionsButton, UndoButton, HelpButton, CancelButton});

  connect(IgnoreButton, &QPushButton::clicked, this, [this] { Fire(cmdIgnore); });
  connect(IgnoreAllButton, &QPushButton::clicked, this, [this] { Fire(cmdIgnoreAll); });
  connect(ChangeButton, &QPushButton::clicked, this, [this] { Fire(cmdChange); });
  connect(ChangeAllButton, &QPushButton::clicked, this, [this] { Fire(cmdChangeAll); });
  connect(AddButton, &QPushButton::clicked, this, [this] { Fire(cmdAdd); });
  connect(AutoCorrectButton, &QPushButton::clicked, this, [this] { Fire(cmdAutoCorrect); });
  connect(UndoButton, &QPushButton::clicked, this, [this] { Fire(cmdUndo); });
  connect(HelpButton, &QPushButton::clicked, this, [this] { Fire(cmdHelp); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(OptionsButton, &QPushButton::clicked, this, [this] { ShowOptions(); });
  connect(ReplaceWithEdit, &QLineEdit::textEdited, this, [this] { ReplacementEdited(); });
  auto take = [this](QListWidgetItem* item) {
    if (HasSuggestions) ReplaceWithEdit->setText(item->text());
    ReplacementEdited();
  };
  connect(SuggestionsListbox, &QListWidget::itemClicked, this, take);
  // A suggestion chosen with the arrow keys is taken as a click takes it.
  connect(SuggestionsListbox, &QListWidget::currentItemChanged, this, [this, take](QListWidgetItem* item) {
    if (item && SuggestionsListbox->hasFocus()) take(item);
  });
  connect(SuggestionsListbox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!HasSuggestions) return;
    ReplaceWithEdit->setText(item->text());
    Fire(cmdChange);
  });
  // Double-clicking the word takes it as the replacement.
  NotFoundEdit->installEventFilter(this);
  PromptWord({}, false);
}

bool TebSpellDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NotFoundEdit && event->type() == QEvent::MouseButtonDblClick) {
    ReplaceWithEdit->setText(NotFoundEdit->text());
    ReplacementEdited();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TebSpellDialog::PromptWord(const std::string& word, bool repeated) {
  Word = word;
  Repeated = repeated;
  NotFoundEdit->setText(ToQString(word));
  SuggestionsListbox->clear();
  HasSuggestions = false;
  NotFoundText->setText(repeated ? QStringLiteral("Repeated word:") : QStringLiteral("Not in dictionary:"));
  UndoButton->setEnabled(UndoAvailable);
  if (repeated) {
    // The first of the two words replaces both.
    const QString text = ToQString(word);
    ReplaceWithEdit->setText(text.left(text.size() / 2).trimmed());
    for (QPushButton* b : {IgnoreAllButton, ChangeAllButton, AddButton, AutoCorrectButton}) b->setEnabled(false);
    IgnoreButton->setEnabled(true);
    ChangeButton->setEnabled(true);
    return;
  }
  IgnoreButton->setEnabled(true);
  IgnoreAllButton->setEnabled(true);
  AddButton->setEnabled(Checker.HasCustomDictionary());
  const std::vector<std::string> suggestions = word.empty() ? std::vector<std::string>() : Checker.Suggest(word);
  for (const std::string& s : suggestions) SuggestionsListbox->addItem(ToQString(s));
  HasSuggestions = !suggestions.empty();
  if (HasSuggestions) {
    SuggestionsListbox->setCurrentRow(0);
    ReplaceWithEdit->setText(ToQString(suggestions.front()));
  } else {
    ReplaceWithEdit->clear();
    SuggestionsListbox->addItem(QString::fromLatin1(kNoSuggestions));
  }
  ReplacementEdited();
}

void TebSpellDialog::SetUndoAvailable(bool available) {
  UndoAvailable = available;
  UndoButton->setEnabled(available);
}

void TebSpellDialog::ReplacementEdited() {
  if (Repeated) return;
  const bool any = !ReplaceWithEdit->text().isEmpty();
  ChangeButton->setEnabled(any);
  ChangeAllButton->setEnabled(any);
  AutoCorrectButton->setEnabled(any && Checker.HasCustomDictionary());
}

void TebSpellDialog::Fire(TCommand command) {
  if (OnCommand) OnCommand(command, FromQString(ReplaceWithEdit->text()));
}

void TebSpellDialog::reject() {
  Fire(cmdCancel);
  QDialog::reject();
}

void TebSpellDialog::ShowOptions() {
  TebSpellCheckConfigDialog options(Checker, this);
  options.exec();
  PromptWord(Word, Repeated);
}

void TebSpellDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  const QList<QPushButton*> commands = findChildren<QPushButton*>();
  if (!isActiveWindow()) {
    if (!Enabled.empty()) return;
    for (QPushButton* b : commands) {
      Enabled[b] = b->isEnabled();
      b->setEnabled(false);
    }
  } else {
    for (auto& [widget, enabled] : Enabled) widget->setEnabled(enabled);
    Enabled.clear();
  }
}

// ---- The options dialog ----

TebSpellCheckConfigDialog::TebSpellCheckConfigDialog(TSpellChecker& checker, QWidget* owner)
    : QDialog(owner), Checker(checker) {
  setWindowTitle(QStringLiteral("Spelling Options"));
  DictionariesGroup = new QGroupBox(QStringLiteral("Dictionaries"), this);
  MainDictionaries = new QTreeWidget(DictionariesGroup);
  MainDictionaries->setObjectName(QStringLiteral("MainDictionaries"));
  MainDictionaries->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("File name")});
  MainDictionaries->setRootIsDecorated(false);
  MainDictionaries->setSelectionMode(QAbstractItemView::NoSelection);
  DictionariesButton = new QPushButton(QStringLiteral("&Dictionaries..."), DictionariesGroup);
  CustomLabel = new QLabel(QStringLiteral("Custom dictionary:"), DictionariesGroup);
  CustomCombo = new QComboBox(DictionariesGroup);
  CustomCombo->setObjectName(QStringLiteral("CustomCombo"));
  auto* dl = new QGridLayout(DictionariesGroup);
  dl->addWidget(MainDictionaries, 0, 0, 1, 2);
  dl->addWidget(CustomLabel, 1, 0);
  dl->addWidget(CustomCombo, 1, 1);
  dl->addWidget(DictionariesButton, 2, 1);

  OptionsGroup = new QGroupBox(QStringLiteral("Options"), this);
  auto* ol = new QVBoxLayout(OptionsGroup);
  for (int i = 0; i < OptionBoxes; ++i) {
    auto* box = new QCheckBox(OptionsGroup);
    box->setObjectName(QStringLiteral("Option%1").arg(i));
    ol->addWidget(box);
    Boxes.push_back(box);
  }
  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setDefault(true);
  HelpButton = new QPushButton(QStringLiteral("&Help"), this);
  HelpButton->setVisible(false);
  ResetButton = new QPushButton(QStringLiteral("&Reset Defaults"), this);
  ResetButton->setObjectName(QStringLiteral("ResetButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ResetButton);
  buttons->addStretch();
  buttons->addWidget(HelpButton);
  buttons->addWidget(OK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(OptionsGroup);
  layout->addWidget(DictionariesGroup, 1);
  layout->addLayout(buttons);
  std::vector<QWidget*> order(Boxes.begin(), Boxes.end());
  order.insert(order.end(), {MainDictionaries, CustomCombo, DictionariesButton, ResetButton, HelpButton, OK});
  TabInOrder(order);

  connect(OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ResetButton, &QPushButton::clicked, this, [this] {
    Checker.ResetDefaults();
    FillMain();
    FillCustom();
    FillOptions();
  });
  connect(MainDictionaries, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (Filling) return;
    Checker.SetMainActive(FromQString(item->data(0, Qt::UserRole).toString()), item->checkState(0) == Qt::Checked);
  });
  connect(MainDictionaries, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item, int column) {
    if (column != 0) item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  connect(CustomCombo, &QComboBox::activated, this,
          [this](int index) { Checker.SetActiveCustom(FromQString(CustomCombo->itemText(index))); });
  connect(DictionariesButton, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Custom Dictionary"),
                                               QStringLiteral("New custom dictionary:"), QLineEdit::Normal, {}, &ok);
    if (!ok || name.trimmed().isEmpty()) return;
    QString file = name.trimmed();
    if (!file.endsWith(QStringLiteral(".adu"))) file += QStringLiteral(".adu");
    Checker.SetActiveCustom(FromQString(file));
    FillCustom();
  });

  FillMain();
  FillCustom();
  FillOptions();
  // Hidden boxes take no room: the window is shorter by their pitch.
  adjustSize();
}

void TebSpellCheckConfigDialog::FillMain() {
  Filling = true;
  MainDictionaries->clear();
  for (const std::string& name : Checker.AvailableMainDictionaries()) {
    auto* item = new QTreeWidgetItem(MainDictionaries);
    item->setText(0, ToQString(Checker.MainTitle(name)));
    item->setText(1, ToQString(Checker.MainFileName(name)));
    item->setData(0, Qt::UserRole, ToQString(name));
    const auto& active = Checker.GetActiveMain();
    item->setCheckState(0, std::find(active.begin(), active.end(), name) != active.end() ? Qt::Checked : Qt::Unchecked);
  }
  MainDictionaries->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  Filling = false;
}

void TebSpellCheckConfigDialog::FillCustom() {
  CustomCombo->clear();
  for (const std::string& name : Checker.CustomDictionaries()) CustomCombo->addItem(ToQString(name));
  CustomCombo->setCurrentText(ToQString(Checker.GetActiveCustom()));
}

void TebSpellCheckConfigDialog::FillOptions() {
  BoxOptions.clear();
  for (int o = 0; o < soCount; ++o)
    if (Checker.GetAvailableOptions()[static_cast<size_t>(o)]) BoxOptions.push_back(static_cast<TSpellOption>(o));
  for (size_t i = 0; i < Boxes.size(); ++i) {
    QCheckBox* box = Boxes[i];
    box->disconnect(this);
    if (i >= BoxOptions.size()) {
      box->setVisible(false);
      continue;
    }
    const TSpellOption option = BoxOptions[i];
    box->setText(ToQString(SpellOptionText(option)));
    box->setChecked(Checker.HasOption(option));
    box->setVisible(true);
    connect(box, &QCheckBox::toggled, this, [this, option](bool on) { Checker.SetOption(option, on); });
  }
}

// ---- The module ----

TdmAddictSpell::TdmAddictSpell(TSpellSettings settings, QObject* parent)
    : QObject(parent), SpellChecker(std::make_unique<TSpellChecker>(std::move(settings))) {}

TdmAddictSpell::~TdmAddictSpell() {
  for (auto& [editor, highlighter] : Attached) delete highlighter.data();
}

int TdmAddictSpell::AttachEditor(QTextEdit* editor) {
  if (!editor) return 0;
  auto it = Attached.find(editor);
  if (it != Attached.end() && it->second) return 1;
  Attached[editor] = new TSpellHighlighter(*SpellChecker, editor->document());
  // A destroyed editor detaches on its own.
  connect(editor, &QObject::destroyed, this, [this, editor] { Attached.erase(editor); });
  return 1;
}

void TdmAddictSpell::DetachEditor(QTextEdit* editor) {
  auto it = Attached.find(editor);
  if (it == Attached.end()) return;
  delete it->second.data();
  Attached.erase(it);
  disconnect(editor, &QObject::destroyed, this, nullptr);
}

bool TdmAddictSpell::IsAttached(QTextEdit* editor) const {
  auto it = Attached.find(editor);
  return it != Attached.end() && it->second;
}

namespace {

// One run of the spelling dialog over an editor's text.
class TCheckRun {
 public:
  TCheckRun(TSpellChecker& checker, QTextEdit& editor, int from) : Checker(checker), Editor(editor), From(from) {}

  // Selects the next word to prompt; false when there is none.
  bool Next(std::string& word, bool& repeated) {
    const QString text = Editor.toPlainText();
    const std::vector<TSpellWord> words = SpellWords(text);
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i].Position < From) continue;
      repeated = Checker.HasOption(soRepeated) && i > 0 &&
                 words[i].Text.compare(words[i - 1].Text, Qt::CaseInsensitive) == 0 &&
                 text.mid(words[i - 1].Position + words[i - 1].Length,
                          words[i].Position - words[i - 1].Position - words[i - 1].Length)
                         .trimmed()
                         .isEmpty();
      if (!repeated && Checker.IsCorrect(FromQString(words[i].Text))) continue;
      const int start = repeated ? words[i - 1].Position : words[i].Position;
      const int end = words[i].Position + words[i].Length;
      QTextCursor cursor(Editor.document());
      cursor.setPosition(start);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
      Editor.setTextCursor(cursor);
      word = FromQString(cursor.selectedText());
      Current = cursor;
      return true;
    }
    return false;
  }

  void Command(TebSpellDialog::TCommand command, const std::string& replacement) {
    const std::string word = FromQString(Current.selectedText());
    switch (command) {
      case TebSpellDialog::cmdIgnore: break;
      case TebSpellDialog::cmdIgnoreAll: Checker.IgnoreAll(word); break;
      case TebSpellDialog::cmdAdd: Checker.AddWord(word); break;
      case TebSpellDialog::cmdAutoCorrect:
        Checker.AddAutoCorrect(word, replacement);
        Replace(replacement);
        break;
      case TebSpellDialog::cmdChange: Replace(replacement); break;
      case TebSpellDialog::cmdChangeAll: {
        Replace(replacement);
        QTextCursor all(Editor.document());
        for (QTextCursor found = Editor.document()->find(ToQString(word), all, QTextDocument::FindWholeWords);
             !found.isNull(); found = Editor.document()->find(ToQString(word), found, QTextDocument::FindWholeWords))
          found.insertText(ToQString(replacement));
        break;
      }
      case TebSpellDialog::cmdUndo:
        Editor.document()->undo();
        From = 0;
        return;
      default: return;
    }
    From = Current.selectionEnd();
    if (command == TebSpellDialog::cmdIgnore || command == TebSpellDialog::cmdIgnoreAll ||
        command == TebSpellDialog::cmdAdd)
      From = std::max(From, Current.position());
  }

  bool Changed = false;

 private:
  void Replace(const std::string& replacement) {
    Current.insertText(ToQString(replacement));
    Changed = true;
  }

  TSpellChecker& Checker;
  QTextEdit& Editor;
  int From;
  QTextCursor Current;
};

}  // namespace

void TdmAddictSpell::CheckEditor(QTextEdit* editor, int kind) {
  if (!editor) return;
  const QTextCursor original = editor->textCursor();
  TCheckRun run(*SpellChecker, *editor, kind == 3 ? 0 : original.selectionStart());
  std::string word;
  bool repeated = false;
  if (!run.Next(word, repeated)) {
    editor->setTextCursor(original);
    return;
  }
  TebSpellDialog dialog(*SpellChecker, editor);
  dialog.OnCommand = [&](TebSpellDialog::TCommand command, const std::string& replacement) {
    if (command == TebSpellDialog::cmdCancel || command == TebSpellDialog::cmdHelp) return;
    run.Command(command, replacement);
    dialog.SetUndoAvailable(editor->document()->isUndoAvailable() && run.Changed);
    if (run.Next(word, repeated)) dialog.PromptWord(word, repeated);
    else dialog.accept();
  };
  dialog.PromptWord(word, repeated);
  const int result = dialog.exec();
  editor->setTextCursor(original);
  if (result == QDialog::Accepted)
    QMessageBox::information(editor, QStringLiteral("Spelling"), QStringLiteral("The spelling check is complete."));
}

void TdmAddictSpell::ShowThesaurus(QTextEdit* editor) {
  if (!editor) return;
  QTextCursor cursor = editor->textCursor();
  if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  const QString word = cursor.selectedText().trimmed();
  if (word.isEmpty()) return;
  const std::vector<TThesaurusMeaning> meanings = SpellChecker->LookUp(FromQString(word));
  QDialog dialog(editor->window());
  dialog.setWindowTitle(QStringLiteral("Thesaurus"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Looked up: ") + word, &dialog));
  auto* list = new QListWidget(&dialog);
  for (const TThesaurusMeaning& m : meanings)
    for (const std::string& s : m.Synonyms) list->addItem(ToQString(s + "  " + m.Definition));
  if (meanings.empty()) list->addItem(QStringLiteral("(no meanings found)"));
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  auto* replace = new QPushButton(QStringLiteral("&Replace"), &dialog);
  auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
  replace->setEnabled(!meanings.empty());
  buttons->addStretch();
  buttons->addWidget(replace);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(replace, &QPushButton::clicked, &dialog, &QDialog::accept);
  if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return;
  QString chosen = list->currentItem()->text();
  chosen = chosen.left(chosen.indexOf(QStringLiteral("  ")));
  // A synonym's note in brackets is no part of it.
  const int note = chosen.indexOf(QStringLiteral(" ("));
  if (note > 0) chosen = chosen.left(note);
  cursor.insertText(chosen);
}

TdmAddictSpell& GetAddictSpell() {
  static std::once_flag once;
  static TdmAddictSpell* module = nullptr;
  std::call_once(once, [] { module = new TdmAddictSpell(TSpellChecker::DefaultSettings(), qApp); });
  return *module;
}

}  // namespace qv
