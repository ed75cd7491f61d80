#include "mainwindow/frmTranslator.h"

#include "about/frmAbout.h"
#include "app/AppPaths.h"
#include "app/ErrorPolicy.h"
#include "app/JobHandoff.h"
#include "app/MessageBox.h"
#include "app/ProgramIcon.h"
#include "app/ProgramPages.h"
#include "app/SingleInstanceGuard.h"
#include "app/Twips.h"
#include "app/UrlOpener.h"
#include "app/WindowPlacement.h"
#include "app/WindowUpdateLock.h"
#include "commands/Command.h"
#include "commands/CommandList.h"
#include "grid/Grid.h"
#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"
#include "job/frmSetup.h"
#include "localisation/CountedPhrase.h"
#include "localisation/InterfaceLanguages.h"
#include "localisation/MessageLanguage.h"
#include "localisation/TranslateForm.h"
#include "mainwindow/ContextMenus.h"
#include "mainwindow/FindCommand.h"
#include "mainwindow/FindingsLine.h"
#include "mainwindow/JobFileDrop.h"
#include "mainwindow/MemoryTools.h"
#include "mainwindow/ReferencePane.h"
#include "mainwindow/ReviewTools.h"
#include "mainwindow/RowEditing.h"
#include "mainwindow/SavingNotice.h"
#include "mainwindow/SpellingTools.h"
#include "mainwindow/WindowCommandPort.h"
#include "memory/MemoryService.h"
#include "models/SectionTree.h"
#include "session/JobLoader.h"
#include "session/JobSession.h"
#include "session/RecoveryKeeper.h"
#include "spelling/TargetLanguage.h"
#include "splitter/xSplitter.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <cmath>
#include <utility>

namespace quillby {

namespace {

const QString Section = QStringLiteral("frmTranslator");
const QString EnglishLanguage = QStringLiteral("English");

bool isEnglish(const QString& language)
{
    return language.compare(EnglishLanguage, Qt::CaseInsensitive) == 0;
}

constexpr int DesignWidth = 10530;
constexpr int DesignHeight = 7230;
constexpr int StatusBarHeight = 330;

// The text boxes show where typing goes: a frame in the highlight colour while one has the focus.
// The padding keeps the text where it is when the frame thickens.
const QString BoxLook = QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); padding: 1px; }"
                                       "QPlainTextEdit:focus { border: 2px solid palette(highlight); padding: 0px; }");

QFont arial(bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

// Places a control at its designed position, in twips; the splitters use these to order panes.
void design(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                        Twips::toPixelsY(height));
}

// An option is on exactly when its stored text reads as the number 1.
bool isOn(const QString& stored)
{
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    return ok && value == 1;
}

QAction* item(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

// How long a load goes before the status bar says how far it has come.
constexpr qint64 LoadNoticeMilliseconds = 300;

// How long an end by a signal waits for writes in flight.
constexpr int EndWaitMilliseconds = 3000;

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

frmTranslator::frmTranslator(QWidget* parent)
    : QMainWindow(parent)
    , m_tree(new SectionTree(this))
    , m_session(new JobSession(this))
    , m_port(std::make_unique<WindowCommandPort>(*this))
{
    setObjectName(QStringLiteral("frmTranslator"));
    setCaption(MessageBox::applicationTitle());
    setWindowIcon(ProgramIcon::icon());
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);
    resize(Twips::toPixelsX(DesignWidth), Twips::toPixelsY(DesignHeight));
    buildControls();
    buildMenus();
    m_session->setHost(m_port.get());
    // The table and the tree show the session's rows from its first load on.
    m_grid->table()->setSession(m_session);
    m_tree->setSession(m_session);
    m_editing = new RowEditing(
        {m_grid, m_treeView, m_tree, m_labelPath, m_txtOriginal, m_txtTrans, m_statusPanel, m_reference->box()},
        *m_session, *m_port, this);
    m_review = new ReviewTools(
        {this, m_grid, m_treeView, m_tree, m_txtTrans, menuBar()->findChild<QMenu*>(QStringLiteral("menEdit"))},
        *m_session, *m_editing, *m_port, [this] { reloadJob(); });
    m_find = new FindCommand(*m_session, m_grid, m_editing, this);
    m_memoryTools = new MemoryTools({this, m_grid, m_client, menuBar()->findChild<QMenu*>(QStringLiteral("menFile")),
                                     menuBar()->findChild<QMenu*>(QStringLiteral("menOptions"))},
                                    *m_session, *m_review, *m_port);
    m_spelling = new SpellingTools(m_txtTrans, statusBar(), *m_session, *m_editing,
                                   menuBar()->findChild<QMenu*>(QStringLiteral("menOptions")), this);
    connect(m_spelling, &SpellingTools::languageChosen, this, &frmTranslator::keepJobLanguage);
    new ContextMenus({m_grid, m_treeView, m_txtTrans}, m_session->store(), *m_editing, *m_spelling, this);
    new FindingsLine(m_findings, m_grid, *m_session, *m_spelling, this);
    connect(m_session, &JobSession::loaded, this, &frmTranslator::showReferencePane);
    connect(&m_session->options(), &SessionOptions::toggled, this, [this](SessionOptions::Option option) {
        if (option == SessionOptions::ReferencePane)
            showReferencePane();
    });
    setTabOrders();
    connect(new JobFileDrop(this), &JobFileDrop::dropped, this, &frmTranslator::openFilesWhenFree);
    connect(m_session, &JobSession::reloadWanted, this, &frmTranslator::reloadJob);
    // A commit updates the window at once; its write follows on a thread of its own.
    m_session->store().setWritesInBackground(true);
    new SavingNotice(m_session->store(), statusBar(), this);
}

frmTranslator::~frmTranslator()
{
    // These watch the store and the text boxes, which would otherwise be destroyed first
    // among the window's children.
    delete m_memoryTools;
    m_session->setMemoryService(nullptr);
    delete m_review;
    delete m_spelling;
    delete m_editing;
    m_session->setHost(nullptr);
}

bool frmTranslator::MoveAfterEnter() const
{
    return m_session->options().moveAfterEnter();
}

bool frmTranslator::FindInTranslation() const
{
    return m_session->options().findInTranslation();
}

const Job& frmTranslator::job() const
{
    return m_session->chosenJob();
}

JobStore* frmTranslator::jobStore() const
{
    return &m_session->store();
}

void frmTranslator::bindToggle(QAction* item, SessionOptions::Option option)
{
    item->setCheckable(true);
    item->setChecked(m_session->options().isOn(option));
    connect(item, &QAction::triggered, this, [this, option](bool on) { m_session->options().set(option, on); });
    connect(&m_session->options(), &SessionOptions::toggled, item,
            [item, option](SessionOptions::Option which, bool on) {
                if (which == option)
                    item->setChecked(on);
            });
}

void frmTranslator::buildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central);
    central->installEventFilter(this);

    m_splitter = new xSplitter({.SplitterWidth = 45}, central);
    m_splitter->setObjectName(QStringLiteral("xSplitter"));

    m_treeView = new QTreeView(m_splitter);
    m_treeView->setObjectName(QStringLiteral("TV"));
    m_treeView->setHeaderHidden(true);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setModel(m_tree);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    design(m_treeView, 0, 0, 3000, 6000);
    m_treeView->hide();

    m_client = new xSplitter({.SplitterWidth = 45, .BorderWidth = 0, .SplitMode = 1}, m_splitter);
    m_client->setObjectName(QStringLiteral("xSplitterClient"));
    design(m_client, 3100, 0, 7000, 6000);

    m_labelPath = new QLabel(m_client);
    m_labelPath->setObjectName(QStringLiteral("LabelPath"));
    m_labelPath->setFont(arial(true));
    m_labelPath->setTextFormat(Qt::PlainText);
    // Its text changes with every row; its size must not, or each move would lay out and
    // repaint the whole window.
    m_labelPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    design(m_labelPath, 0, 0, 7000, 285);

    // The reference stands beside the original, the two texts the translation is made from; it
    // costs the grid no height.
    auto* sources = new QWidget(m_client);
    sources->setObjectName(QStringLiteral("SourceTexts"));
    design(sources, 0, 330, 7000, 1000);
    auto* sourcesLayout = new QHBoxLayout(sources);
    sourcesLayout->setContentsMargins(0, 0, 0, 0);
    sourcesLayout->setSpacing(Twips::toPixelsX(45));

    m_txtOriginal = new QPlainTextEdit(sources);
    m_txtOriginal->setObjectName(QStringLiteral("txtOriginal"));
    m_txtOriginal->setFont(arial());
    m_txtOriginal->setReadOnly(true);
    // Left out of the Tab round between the grid and the translation box; a click still
    // reaches it, to copy from.
    m_txtOriginal->setFocusPolicy(Qt::ClickFocus);
    m_txtOriginal->setStyleSheet(BoxLook);
    sourcesLayout->addWidget(m_txtOriginal, 1);

    m_txtTrans = new QPlainTextEdit(m_client);
    m_txtTrans->setObjectName(QStringLiteral("txtTrans"));
    m_txtTrans->setFont(arial());
    m_txtTrans->setTabChangesFocus(true);
    m_txtTrans->setStyleSheet(BoxLook);
    design(m_txtTrans, 0, 1375, 7000, 1000);

    m_findings = new QLabel(m_client);
    m_findings->setObjectName(QStringLiteral("lblFindings"));
    m_findings->setFont(arial());
    m_findings->setTextFormat(Qt::PlainText);
    // One line, as the path label, so that the grid keeps its height; and as it, a new text
    // must not lay out the window again.
    m_findings->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    design(m_findings, 0, 2420, 7000, 285);

    m_reference = new ReferencePane(sources);
    m_reference->setFont(arial());
    m_reference->box()->setStyleSheet(BoxLook);
    m_reference->hide();
    sourcesLayout->addWidget(m_reference, 1);

    m_grid = new Grid(m_client);
    design(m_grid, 0, 2750, 7000, 3200);
    m_grid->installEventFilter(this);

    connect(m_client, &xSplitter::SplitChange, this,
            [this] { m_grid->SetColWidth(TranslationTable::OriginalColumn, m_grid->Width() / 2); });

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(Twips::toPixelsY(StatusBarHeight));
    bar->setSizeGripEnabled(true);
    m_statusPanel = new QLabel(bar);
    m_statusPanel->setObjectName(QStringLiteral("StatusBarPanel1"));
    m_statusPanel->setTextFormat(Qt::PlainText);
    m_statusPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_statusPanel, 1);
    showMessageTexts();
}

void frmTranslator::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto addMenu = [bar](QMenu* parentMenu, const QString& name, const QString& caption) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    auto separator = [](QMenu* menu, const QString& name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(name);
    };
    // Items whose commands are not built yet do nothing when chosen.

    QMenu* file = addMenu(nullptr, QStringLiteral("menFile"), QStringLiteral("File"));
    QAction* setup = item(file, QStringLiteral("menSetup"), QStringLiteral("Select Job"));
    connect(setup, &QAction::triggered, this, [this] { selectJob(m_session->chosenJob()); });
    separator(file, QStringLiteral("menSep1"));
    separator(file, QStringLiteral("menSep3"));
    QAction* exitItem = item(file, QStringLiteral("menExit"), QStringLiteral("Exit Program"));
    connect(exitItem, &QAction::triggered, this, &QWidget::close);
    // The desktop's keys for both, kept off the items, whose captions stay as designed.
    for (const auto& [keys, target] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_O), setup},
                                       std::pair{QKeySequence(Qt::CTRL | Qt::Key_Q), exitItem}}) {
        auto* key = new QAction(this);
        key->setShortcut(keys);
        key->setShortcutContext(Qt::WindowShortcut);
        addAction(key);
        connect(key, &QAction::triggered, target, &QAction::trigger);
    }
    file->addSeparator();
    m_menRecent = addMenu(file, QStringLiteral("menRecentJobs"), QStringLiteral("Recent Jobs"));
    m_menRecent->setToolTipsVisible(true);
    m_menRecent->menuAction()->setEnabled(false);

    QMenu* edit = addMenu(nullptr, QStringLiteral("menEdit"), QStringLiteral("Edit"));
    auto* whereGroup = new QActionGroup(this); // exactly one of the two is checked
    for (const auto& [index, caption] :
         {std::pair{0, QStringLiteral("Find in Original")}, std::pair{1, QStringLiteral("Find in Translation")}}) {
        QAction* where = item(edit, QStringLiteral("menWhere%1").arg(index), caption);
        where->setCheckable(true);
        where->setChecked(index == 1);
        whereGroup->addAction(where);
        connect(where, &QAction::triggered, this, [this, i = index] { m_find->menWhere(i); });
    }
    separator(edit, QStringLiteral("mensep4"));
    QAction* findFirst =
        item(edit, QStringLiteral("menFind0"), QStringLiteral("Find First"), QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findFirst, &QAction::triggered, this, [this] { m_find->menFind(0); });
    QAction* findNext = item(edit, QStringLiteral("menFind1"), QStringLiteral("Find Next"), QKeySequence(Qt::Key_F3));
    connect(findNext, &QAction::triggered, this, [this] { m_find->menFind(1); });
    separator(edit, QStringLiteral("menSep2"));
    addCommands({file, edit});

    QMenu* options = addMenu(nullptr, QStringLiteral("menOptions"), QStringLiteral("Options"));
    m_menTreeView =
        item(options, QStringLiteral("menTreeView"), QStringLiteral("Show TreeView"), QKeySequence(Qt::Key_F1));
    bindToggle(m_menTreeView, SessionOptions::TreeView);
    connect(&m_session->options(), &SessionOptions::toggled, this, [this](SessionOptions::Option option) {
        if (option == SessionOptions::TreeView)
            toggleTreeView();
    });
    m_menMoveDown =
        item(options, QStringLiteral("menMoveDown"), QStringLiteral("Move After Enter"), QKeySequence(Qt::Key_F4));
    bindToggle(m_menMoveDown, SessionOptions::MoveAfterEnter);
    m_menSafeMode = item(options, QStringLiteral("menSafeMode"), QStringLiteral("Safe (Slow) Mode"));
    bindToggle(m_menSafeMode, SessionOptions::SafeMode);
    m_menLang = addMenu(options, QStringLiteral("menLang"), QStringLiteral("Language"));
    QAction* english = item(m_menLang, QStringLiteral("menLangList0"), QStringLiteral("English"));
    english->setCheckable(true);
    english->setChecked(true);
    connect(english, &QAction::triggered, this, [this] { chooseLanguage(0); });
    m_menLangList = {english};
    QAction* referencePane = item(options, QStringLiteral("menReferencePane"), QStringLiteral("Show Reference Pane"));
    bindToggle(referencePane, SessionOptions::ReferencePane);

    QMenu* tools = addMenu(nullptr, QStringLiteral("menTools"), QStringLiteral("Tools"));
    tools->menuAction()->setVisible(false);

    QMenu* help = addMenu(nullptr, QStringLiteral("menHelpTools"), QStringLiteral("Help"));
    QAction* about = item(help, QStringLiteral("menAbout"), QStringLiteral("About"));
    connect(about, &QAction::triggered, this, &frmTranslator::showAbout);
    // F1 shows the tree, as it always has; the guide is here.
    QAction* guide = item(help, QStringLiteral("menGuide"), QStringLiteral("User Guide"));
    connect(guide, &QAction::triggered, this, &frmTranslator::showGuide);

    // F10 opens the menu bar, as on other desktops' programs; the key is in no menu.
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this, [bar] {
        if (bar->actions().isEmpty())
            return;
        QAction* first = bar->actions().first();
        bar->setActiveAction(first);
        // With its first item ready for Enter, as the arrow keys would leave it.
        if (QMenu* menu = first->menu(); menu && !menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().first());
    });
}

void frmTranslator::BuildLanguageMenu()
{
    for (const QString& name : InterfaceLanguages::list(m_dataFolders)) {
        const int index = static_cast<int>(m_menLangList.size());
        QAction* language = item(m_menLang, QStringLiteral("menLangList%1").arg(index), name);
        language->setCheckable(true);
        connect(language, &QAction::triggered, this, [this, index] { chooseLanguage(index); });
        m_menLangList.append(language);
    }
}

void frmTranslator::chooseLanguage(int index)
{
    // A language is named by its item's caption, which a language file may itself change:
    // the caption names the file to read. The first item is the built-in English, whatever
    // a language calls it.
    const QString language = index == 0 ? EnglishLanguage : m_menLangList[index]->text();
    // The language shown already is not read again.
    if (language == m_session->options().language()) {
        showLanguageMarks(language);
        return;
    }
    m_session->options().setLanguage(language);
    showLanguage(language);
}

void frmTranslator::showLanguageMarks(const QString& language)
{
    const bool english = isEnglish(language);
    for (qsizetype i = 0; i < m_menLangList.size(); ++i) {
        QAction* item = m_menLangList[i];
        item->setChecked(i == 0 ? english : !english && item->text().compare(language, Qt::CaseInsensitive) == 0);
    }
}

void frmTranslator::showLanguage(const QString& language)
{
    if (m_builtInCaptions.isEmpty())
        m_builtInCaptions = TranslatableCaptions(this, Section);
    showLanguageMarks(language);
    if (isEnglish(language)) {
        InterfaceLanguages::SetInterfaceLanguageFile(QString());
        ApplyCaptions(this, Section, m_builtInCaptions);
        MessageLanguage::use(QString());
    } else {
        const QString file = InterfaceLanguages::fileOf(m_dataFolders, language);
        InterfaceLanguages::SetInterfaceLanguageFile(file);
        TranslateForm(this);
        MessageLanguage::use(file);
    }
    // At once, not when the posted language change arrives: the window shows the new language
    // whole before the next event.
    showMessageTexts();
    // Made afresh, as their captions and tooltips are the jobs' own, not a language's.
    showRecentJobs();
}

void frmTranslator::showMessageTexts()
{
    // Screen readers name each part by what it is; the captions of the window say nothing of it.
    m_treeView->setAccessibleName(tr("Sections", "TreeName"));
    m_treeView->setAccessibleDescription(
        tr("The sections and keys of the original; choosing one shows it in the grid", "TreeDescription"));
    m_txtOriginal->setAccessibleName(tr("Original text", "OriginalBoxName"));
    m_txtTrans->setAccessibleName(tr("Translation", "TranslationBoxName"));
    m_txtTrans->setAccessibleDescription(tr(
        "Enter writes it to the translated file; Ctrl+Enter also moves to the next key", "TranslationBoxDescription"));
    m_grid->setAccessibleName(tr("Keys", "GridName"));
    m_grid->setAccessibleDescription(
        tr("Each key's original and translation; typing in a translation cell edits it, Enter writes it",
           "GridDescription"));
    m_statusPanel->setAccessibleName(tr("Reference translation", "ReferencePanelName"));
    m_statusPanel->setAccessibleDescription(
        tr("The reference translation of the current key", "ReferencePanelDescription"));
    m_txtOriginal->setAccessibleDescription(
        tr("The original text of the current key, read-only", "OriginalBoxDescription"));
    m_findings->setAccessibleName(tr("Findings", "FindingsName"));
    m_grid->table()->showHeaderTexts();
}

QString frmTranslator::InterfaceLanguageFile() const
{
    return InterfaceLanguages::InterfaceLanguageFile();
}

void frmTranslator::showAbout()
{
    frmAbout about(m_dataFolders, this);
    about.exec();
}

void frmTranslator::showGuide()
{
    const QUrl guide = ProgramPages::resolve(QString(), m_dataFolders);
    if (guide.isEmpty()) {
        MessageBox::show(this, tr("The user guide is not installed with this copy of Quillby.", "GuideMissing"),
                         QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (!UrlOpener::open(guide)) {
        MessageBox::show(this,
                         tr("No program could open the user guide. It is this file:\n%1", "GuideNotOpened")
                             .arg(QDir::toNativeSeparators(guide.toLocalFile())),
                         QString(), QMessageBox::Ok, QMessageBox::Warning);
    }
}

QString frmTranslator::readSetting(const QString& key, const QString& defaultValue) const
{
    return ReadProfileValue(SettingsFile(), Section, key, defaultValue);
}

void frmTranslator::writeSetting(const QString& key, const QString& value) const
{
    // Settings are not the user's work; a failed write here passes unnoticed.
    if (!WriteProfileValue(SettingsFile(), Section, key, value))
        ErrorPolicy::stepFailed("writing a setting");
}

bool frmTranslator::startUp(const Environment& environment, const QStringList& files)
{
    m_environment = environment;
    const QString lockPath =
        environment.lockPath.isEmpty() ? SingleInstanceGuard::defaultLockPath() : environment.lockPath;
    m_instance = std::make_unique<SingleInstanceGuard>(lockPath);
    if (!m_instance->tryAcquire()) {
        m_unloaded = true; // nothing is saved
        // Files go to the window already open, which opens them as a drop does.
        if (!files.isEmpty() && JobHandoff::send(JobHandoff::serverNameFor(lockPath), files))
            return false;
        MessageBox::show(this, QStringLiteral("Il programma è già in funzione"), QString(), QMessageBox::Ok,
                         QMessageBox::Warning);
        return false;
    }
    m_handoff = new JobHandoff(this);
    if (!m_handoff->listen(JobHandoff::serverNameFor(lockPath)))
        ErrorPolicy::stepFailed("listening for a second start's files");
    connect(m_handoff, &JobHandoff::received, this, [this](const QStringList& handed) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        raise();
        activateWindow();
        openFilesWhenFree(handed);
    });
    ErrorPolicy::InitErrorPolicy();
    SetSettingsFile(environment.settingsFile);
    m_recentJobs = RecentJobs::read(environment.settingsFile);
    showRecentJobs();
    m_session->recovery().setFolder(environment.recoveryFolder);
    if (!environment.memoryFile.isEmpty()) {
        // Opened on its own thread; a memory that cannot be used says so in the status bar.
        m_memory = std::make_unique<MemoryService>(environment.memoryFile);
        m_memoryTools->setService(m_memory.get(), environment.appFolder);
    }

    RestoreWindowPlacement(this, true);

    SessionOptions& options = m_session->options();
    options.set(SessionOptions::SafeMode, isOn(readSetting(QStringLiteral("SafeMode"), QStringLiteral("0"))));
    m_treeView->setVisible(isOn(readSetting(QStringLiteral("TreeView"), QStringLiteral("0"))));
    {
        // The tree is shown as stored, without the resize that the menu item makes.
        const QSignalBlocker still(&options);
        options.set(SessionOptions::TreeView, m_treeView->isVisibleTo(this));
    }
    m_menTreeView->setChecked(options.isOn(SessionOptions::TreeView));
    options.set(SessionOptions::MoveAfterEnter, isOn(readSetting(QStringLiteral("MoveDown"), QStringLiteral("1"))));
    options.set(SessionOptions::ReferencePane, isOn(readSetting(QStringLiteral("ReferencePane"), QStringLiteral("1"))));
    m_memoryTools->setPaneShown(isOn(readSetting(QStringLiteral("Suggestions"), QStringLiteral("1"))));

    m_dataFolders = AppPaths::DataFolders(environment.appFolder);
    BuildLanguageMenu();
    QString language = readSetting(QStringLiteral("LangFile"), EnglishLanguage);
    // Stored in any case; kept as its item spells it.
    for (const QAction* item : std::as_const(m_menLangList)) {
        if (item->text().compare(language, Qt::CaseInsensitive) == 0)
            language = item->text();
    }
    options.setLanguage(language);
    showLanguage(language);

    Job job;
    job.OriginalFile = readSetting(QStringLiteral("Original"), Job::unchosenPath());
    job.TranslationFile = readSetting(QStringLiteral("Trans"), Job::unchosenPath());
    job.ReferenceFile = readSetting(QStringLiteral("Alt"), Job::unchosenPath());
    m_session->setChosenJob(job);

    m_grid->Cell(TranslationTable::BackColour, 0, 0, 0, 1, RowColours::HeaderBackColour);
    m_grid->Cell(TranslationTable::ForeColour, 0, 0, 0, 1, RowColours::HeaderForeColour);
    m_grid->Cell(TranslationTable::FontBold, 0, 0, 0, 1, 1);
    options.set(SessionOptions::FindInTranslation, true);
    return true;
}

void frmTranslator::useJobFiles(const QString& original, const QString& translated, const QString& reference)
{
    Job job = m_session->chosenJob();
    if (FileExists(original))
        job.OriginalFile = original;
    job.TranslationFile = translated;
    job.ReferenceFile = reference;
    m_session->setChosenJob(job);
    if (m_jobLoaded)
        reloadJob();
}

void frmTranslator::reloadJob()
{
    // A reload would drop an edit still open in the grid or typed in the box, and the rows
    // whose write failed.
    m_editing->commitPending();
    if (!mayDropUnsavedRows(tr("Load the job again anyway?", "ReloadAnyway")))
        return;
    readJobFiles();
}

void frmTranslator::whileReading(int percent)
{
    if (m_reading.elapsed() >= LoadNoticeMilliseconds)
        statusBar()->showMessage(tr("Loading the job\u2026 %1%", "LoadingProgress").arg(percent));
    QEventLoop wait;
    QTimer::singleShot(5, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void frmTranslator::readJobFiles()
{
    // A reload asked for while the window paints during a load waits for nothing: the load
    // under way reads the files anew.
    if (m_loading)
        return;
    QStringList problems;
    {
        const QScopedValueRollback loading(m_loading, true);
        m_reading.start();
        JobLoader::load(m_session->chosenJob(), {SettingsFile(), &problems}, *m_session, *m_port);
        if (m_reading.elapsed() >= LoadNoticeMilliseconds)
            statusBar()->clearMessage();
    }
    if (m_closeAfterLoad) {
        // Closed while it was loading: the close goes on now, questions and all.
        m_closeAfterLoad = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    showTitle();
    if (m_session->store().hasJob()) {
        m_recentJobs.add(m_session->chosenJob());
        if (!m_recentJobs.write(SettingsFile()))
            ErrorPolicy::stepFailed("keeping the recent jobs");
        showRecentJobs();
    }
    reportLoadProblems(problems);
    offerRecoveredRows();
}

void frmTranslator::keepJobLanguage(const QString& language)
{
    // Settings are not the user's work; a failed write here passes unnoticed.
    m_recentJobs.setLanguage(m_session->store().job().TranslationFile, language);
    if (!m_recentJobs.write(SettingsFile()))
        ErrorPolicy::stepFailed("keeping the job's language");
}

void frmTranslator::showRecentJobs()
{
    m_menRecent->clear();
    int number = 0;
    for (const Job& job : m_recentJobs.jobs()) {
        ++number;
        // Numbers 1 to 9, then 0, pick an item from the keyboard.
        QAction* recent =
            m_menRecent->addAction(QStringLiteral("&%1 %2").arg(number % 10).arg(RecentJobs::caption(job)));
        recent->setObjectName(QStringLiteral("menRecentJob%1").arg(number));
        recent->setToolTip(RecentJobs::details(job));
        connect(recent, &QAction::triggered, this, [this, job] { openRecentJob(job); });
    }
    m_menRecent->menuAction()->setEnabled(number > 0);
}

void frmTranslator::openRecentJob(const Job& job)
{
    // As Select Job's OK refuses it: a vanished original would leave nothing to show.
    if (!FileExists(job.OriginalFile)) {
        MessageBox::show(
            this,
            tr("The original file of this job no longer exists:\n%1\n\nThe job that is open stays.", "DropOriginalGone")
                .arg(QDir::toNativeSeparators(job.OriginalFile)),
            QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    openJob(job);
}

void frmTranslator::openFilesWhenFree(const QStringList& files)
{
    // Files handed over while a question or a dialog is open wait for it to close: a job
    // opened under a command that is asking would change the rows it is about to write.
    if (QApplication::activeModalWidget() || m_opening || m_loading) {
        QTimer::singleShot(250, this, [this, files] { openFilesWhenFree(files); });
        return;
    }
    openFiles(files);
}

void frmTranslator::openFiles(const QStringList& files)
{
    if (files.isEmpty() || files.size() > JobHandoff::MaxPaths)
        return;
    Job job;
    if (files.size() == 1) {
        job = m_session->chosenJob();
        const QMessageBox::StandardButton role = MessageBox::choose(
            this, tr("Which file of the job is this?\n%1", "DropWhichFile").arg(QDir::toNativeSeparators(files[0])),
            {{QMessageBox::Open, tr("Original", "WhichFileOriginal")},
             {QMessageBox::Save, tr("Translated", "WhichFileTranslated")},
             {QMessageBox::Apply, tr("Reference", "WhichFileReference")}});
        if (role == QMessageBox::Open)
            job.OriginalFile = files[0];
        else if (role == QMessageBox::Save)
            job.TranslationFile = files[0];
        else if (role == QMessageBox::Apply)
            job.ReferenceFile = files[0];
        else
            return;
    } else {
        job.OriginalFile = files[0];
        job.TranslationFile = files[1];
        job.ReferenceFile = files.value(2, Job::unchosenPath());
    }
    selectJob(job);
}

void frmTranslator::offerRecoveredRows()
{
    RecoveryKeeper& recovery = m_session->recovery();
    if (!recovery.readProblem().isEmpty()) {
        MessageBox::show(this, recovery.readProblem(), QString(), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const QList<RecoveryFile::Row>& rows = recovery.waiting();
    if (rows.isEmpty())
        return;
    constexpr qsizetype Listed = 10;
    QString list;
    for (qsizetype i = 0; i < std::min(rows.size(), Listed); ++i)
        list += QStringLiteral("%1\\%2=%3\n").arg(rows[i].section, rows[i].key, rows[i].text);
    if (rows.size() > Listed)
        list += countedText("frmTranslator", "and %n more.", "AndMore", rows.size() - Listed) + QLatin1Char('\n');
    const QString count =
        countedText("frmTranslator", "one translation was|%n translations were", "RecoveredCount", rows.size());
    // Rows this run kept before it loaded the job again were left by no end of the program.
    const QString question =
        recovery.waitingKeptThisRun()
            ? tr("Before the job was loaded again, %1 not saved to %2:\n\n%3\nShow what was typed again, marked as "
                 "not saved? Enter on such a row tries the write again.\nDiscard drops what was typed; Cancel asks "
                 "again at the next load.",
                 "RecoveryQuestionLoadedAgain")
            : tr("When Quillby last ended, %1 not saved to %2:\n\n%3\nShow what was typed again, marked as not "
                 "saved? Enter on such a row tries the write again.\nDiscard drops what was typed; Cancel asks again "
                 "at the next load.",
                 "RecoveryQuestion");
    const QString text = question.arg(count, QFileInfo(m_session->store().job().TranslationFile).fileName(), list);
    const QMessageBox::StandardButton answer =
        MessageBox::show(this, text, QString(), QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel,
                         QMessageBox::Question, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        recovery.putBack();
    } else if (answer == QMessageBox::Discard) {
        if (Result discarded = recovery.discard(); !discarded)
            MessageBox::show(this, discarded.error(), QString(), QMessageBox::Ok, QMessageBox::Warning);
    }
}

void frmTranslator::endAtOnce()
{
    QList<RecoveryFile::Row> typed;
    JobStore& store = m_session->store();
    // Commits still on their way get a moment to land; what does not is kept for recovery.
    store.abandonWrites(tr("Quillby was ended before this was saved.", "RecoveryEnded"), EndWaitMilliseconds);
    const auto keep = [&](int row, const QString& text) {
        const JobRow& shown = store.row(row);
        typed.append({shown.section, shown.key, shown.original, text,
                      tr("Quillby was ended before this was saved.", "RecoveryEnded")});
    };
    // Text typed in a cell of the grid, as well as in the box below it.
    const std::optional<std::pair<int, QString>> cell = m_grid->openEdit();
    if (cell && store.isKeyRow(cell->first) && cell->second != store.row(cell->first).translation)
        keep(cell->first, cell->second);
    const int row = m_editing->currentRow();
    if (m_editing->boxChanged() && store.isKeyRow(row) && !(cell && cell->first == row))
        keep(row, m_editing->boxText());
    static_cast<void>(m_session->recovery().writeNow(typed));
    saveSettingsAndRelease(false);
}

void frmTranslator::reportLoadProblems(const QStringList& problems)
{
    if (problems.isEmpty())
        return;
    const QString hint = tr("To work on other files, choose them with File \u2192 Select Job.", "LoadOtherFilesHint");
    if (!Job::isChosen(m_session->chosenJob().OriginalFile)) {
        // No job at all, as on a first start: no need to stop the translator with a box.
        m_statusPanel->setText(tr("No job is chosen yet.", "LoadNoJob") + QLatin1Char(' ') + hint);
        return;
    }
    QString text = problems.join(QStringLiteral("\n\n"));
    // A problem that already says how to choose other files needs no second hint.
    // Such a problem names the menu path, whose arrow every language keeps.
    if (!text.contains(QChar(0x2192)))
        text += QStringLiteral("\n\n") + hint;
    MessageBox::show(this, text, QString(), QMessageBox::Ok, QMessageBox::Warning);
}

void frmTranslator::selectJob(const Job& filled)
{
    const QScopedValueRollback opening(m_opening, true);
    // What is still typed belongs to the job of the moment, before its paths can change.
    m_editing->commitPending();
    if (m_session->store().hasJob())
        writeSetting(QStringLiteral("Bookmark"), QString::number(m_grid->Row()));
    frmSetup dialog(filled, m_environment.appFolder, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QCoreApplication::processEvents(); // let the window repaint where the dialog was
    openJob(dialog.job());
}

void frmTranslator::openJob(const Job& job)
{
    const QScopedValueRollback opening(m_opening, true);
    m_editing->commitPending();
    if (m_session->store().hasJob())
        writeSetting(QStringLiteral("Bookmark"), QString::number(m_grid->Row()));
    // Asked before the paths change, so that declining keeps the job that is shown.
    if (!mayDropUnsavedRows(tr("Load the job again anyway?", "ReloadAnyway")))
        return;
    m_session->setChosenJob(job);
    readJobFiles();
}

void frmTranslator::addCommands(const QList<QMenu*>& menus)
{
    m_commands = CommandList::all();
    for (QMenu* menu : menus) {
        QHash<QString, QAction*> commandItems;
        for (const auto& command : m_commands) {
            if (command->menu() != menu->objectName())
                continue;
            auto* action = new QAction(command->caption(), menu);
            action->setObjectName(command->id());
            action->setShortcut(command->shortcut());
            connect(action, &QAction::triggered, this, [this, c = command.get()] { runCommand(*c); });
            commandItems.insert(command->id(), action);
        }
        const QList<QAction*> built = menu->actions();
        QStringList names;
        for (const QAction* action : built)
            names << action->objectName();
        // The built items keep their order; the commands go in front of the built item that
        // follows them, or at the end.
        qsizetype next = 0;
        for (const QString& name : CommandList::menuOrder(menu->objectName(), names, m_commands)) {
            if (QAction* action = commandItems.value(name))
                menu->insertAction(next < built.size() ? built[next] : nullptr, action);
            else
                ++next;
        }
    }
}

void frmTranslator::runCommand(Command& command)
{
    // Commands read the rows as the file holds them.
    m_session->store().finishWrites();
    command.run(*m_session, *m_port);
}

double frmTranslator::innerWidthTwips() const
{
    return Twips::fromPixelsX(centralWidget()->width());
}

void frmTranslator::fitPanes()
{
    if (!isVisible())
        return;
    const QWidget* inner = centralWidget();
    m_splitter->setGeometry(0, 0, inner->width(), inner->height());
}

void frmTranslator::toggleTreeView()
{
    // The action has already flipped its check mark.
    freezeDrawing();
    const int width = static_cast<int>(std::lround(innerWidthTwips())) / 3;
    m_treeView->setGeometry(0, m_treeView->y(), Twips::toPixelsX(width), m_treeView->height());
    m_treeView->setVisible(m_session->options().isOn(SessionOptions::TreeView));
    m_splitter->ResizeControls();
    unfreezeDrawing();
}

bool frmTranslator::eventFilter(QObject* watched, QEvent* event)
{
    // The client area follows every resize of the window, after the menu and status bars took their share.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        fitPanes();
    // From the grid, Tab and Shift+Tab both reach the translation box, the tree shown or not.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_txtTrans->setFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)
                                     ? Qt::TabFocusReason
                                     : Qt::BacktabFocusReason);
            return true;
        }
    }
    if (isFirstExpose(watched, event)) {
        // The window is about to be painted for the first time: loading now paints it once,
        // with the job, instead of empty and then again.
        m_firstLoadStarted = true;
        windowHandle()->removeEventFilter(this);
        // The panes take their places now rather than at their own first paint, so that the
        // load brings the bookmarked row into sight of the grid as it will be shown.
        fitPanes();
        m_splitter->ResizeControls();
        m_client->ResizeControls();
        firstPaint();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmTranslator::isFirstExpose(const QObject* watched, const QEvent* event) const
{
    return event->type() == QEvent::Expose && !m_jobLoaded && !m_firstLoadStarted && watched == windowHandle() &&
           windowHandle()->isExposed();
}

void frmTranslator::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_jobLoaded && !m_firstLoadStarted && windowHandle())
        windowHandle()->installEventFilter(this);
}

void frmTranslator::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (!m_jobLoaded && !m_firstLoadStarted) {
        // Painted before the exposure reached the filter: loading rearranges the window, which
        // must not happen inside its own paint.
        m_firstLoadStarted = true;
        QMetaObject::invokeMethod(this, &frmTranslator::firstPaint, Qt::QueuedConnection);
    }
}

void frmTranslator::firstPaint()
{
    // The splitter takes the window's inner size before the load; resizes while the window
    // was still hidden did not fit it.
    fitPanes();
    reloadJob();
    m_jobLoaded = true;
}

void frmTranslator::closeEvent(QCloseEvent* event)
{
    if (m_loading) {
        m_closeAfterLoad = true;
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        // Text typed but not yet committed is the user's work too.
        m_editing->commitPending();
        if (!mayDropUnsavedRows(tr("Close Quillby anyway?", "CloseAnyway"))) {
            event->ignore();
            return;
        }
    }
    saveSettingsAndRelease();
    event->accept();
}

bool frmTranslator::mayDropUnsavedRows(const QString& question)
{
    // A write still running may yet fail.
    m_session->store().finishWrites();
    const int unsaved = m_session->store().notSavedCount();
    if (unsaved == 0)
        return true;
    const QString count =
        countedText("frmTranslator", "One translation was|%n translations were", "UnsavedCount", unsaved);
    const QString kept =
        m_session->recovery().path().isEmpty()
            ? tr("and would be lost.", "UnsavedLost")
            : tr("and is kept for the next load of this translated file, which offers it back.", "UnsavedKept");
    const QString text = tr("%1 not saved to the translated file. What was typed is still in the table, marked as not "
                            "saved, %2\n\n%3",
                            "UnsavedQuestion")
                             .arg(count, kept, question);
    return MessageBox::show(this, text, QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
                            QMessageBox::No) == QMessageBox::Yes;
}

void frmTranslator::saveSettingsAndRelease(bool commitTyping)
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (commitTyping)
        m_editing->commitPending();

    const SessionOptions& options = m_session->options();
    writeSetting(QStringLiteral("LangFile"), options.language());
    // The job's paths go together or not at all: half a job would open the wrong files.
    const Job& job = m_session->chosenJob();
    const Result paths = ChangeProfileDocument(SettingsFile(), [&job](IniDocument& settings) {
        for (const auto& [key, path] : {std::pair{QStringLiteral("Original"), job.OriginalFile},
                                        std::pair{QStringLiteral("Trans"), job.TranslationFile},
                                        std::pair{QStringLiteral("Alt"), job.ReferenceFile}}) {
            if (Result set = settings.setValue(Section, key, path); !set)
                return set;
        }
        return Result::success();
    });
    if (!paths)
        ErrorPolicy::stepFailed("writing the job's paths");
    // Without a loaded job the grid's row says nothing; the stored bookmark is kept.
    if (m_session->store().hasJob())
        writeSetting(QStringLiteral("Bookmark"), QString::number(m_grid->Row()));
    writeSetting(QStringLiteral("SafeMode"), flag(options.safeMode()));
    writeSetting(QStringLiteral("TreeView"), flag(options.isOn(SessionOptions::TreeView)));
    writeSetting(QStringLiteral("MoveDown"), flag(options.moveAfterEnter()));
    writeSetting(QStringLiteral("ReferencePane"), flag(options.isOn(SessionOptions::ReferencePane)));
    writeSetting(QStringLiteral("Suggestions"), flag(m_memoryTools->paneShown()));
    SaveWindowPlacement(this, true);
    if (m_instance)
        m_instance->release();
}

QString frmTranslator::caption() const
{
    return m_caption;
}

void frmTranslator::setCaption(const QString& caption)
{
    m_caption = caption;
    showTitle();
}

void frmTranslator::showTitle()
{
    const JobStore& store = m_session->store();
    const QString file = store.hasJob() && Job::isChosen(store.job().TranslationFile)
                             ? QFileInfo(store.job().TranslationFile).fileName()
                             : QString();
    const QScopedValueRollback showing(m_showingTitle, true);
    setWindowTitle(file.isEmpty() ? m_caption : QStringLiteral("%1 \u2014 %2").arg(file, m_caption));
}

void frmTranslator::changeEvent(QEvent* event)
{
    // An interface language sets the window's caption as it sets the others; the job's name
    // stays in front of it.
    if (event->type() == QEvent::WindowTitleChange && !m_showingTitle) {
        m_caption = windowTitle();
        showTitle();
    }
    if (event->type() == QEvent::LanguageChange)
        showMessageTexts();
    QMainWindow::changeEvent(event);
}

void frmTranslator::showReferencePane()
{
    JobStore& store = m_session->store();
    const bool reference =
        store.hasJob() && Job::isChosen(store.job().ReferenceFile) && QFileInfo(store.job().ReferenceFile).isFile();
    const bool shown = reference && m_session->options().isOn(SessionOptions::ReferencePane);
    if (reference)
        m_reference->setLanguage(TargetLanguage::displayName(TargetLanguage::ofReference(store)));
    if (shown == m_reference->isVisibleTo(this))
        return;
    // A pane that has the focus hands it on before it goes.
    if (!shown && m_reference->isAncestorOf(QApplication::focusWidget()))
        m_txtTrans->setFocus(Qt::OtherFocusReason);
    m_reference->setVisible(shown);
}

void frmTranslator::setTabOrders()
{
    // One round, in the order the eye reads the window: the tree, the grid, the translation,
    // the reference; Shift+Tab goes back along it. From the grid, Tab goes on to the box.
    setTabOrder(m_treeView, m_grid);
    setTabOrder(m_grid, m_txtTrans);
    setTabOrder(m_txtTrans, m_reference->box());
}

void frmTranslator::freezeDrawing()
{
    WindowUpdateLock::lock(this);
}

void frmTranslator::unfreezeDrawing()
{
    WindowUpdateLock::unlock();
}

void frmTranslator::setPanesVisible(bool visible)
{
    m_splitter->setVisible(visible);
}

} // namespace quillby
