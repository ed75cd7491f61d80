/*
 * Checks how CommandList::menuOrder places commands among a menu's own items, that command ids are
 * unique, and what some of the real commands do on a RecordingPort around their question. Placed
 * commands, built from short strings by placed(), test the placing apart from the real list.
 * commandNamed() takes one real command out of CommandList::all() so it can be run against a
 * default JobSession. Each test then reads back the port's event log or the host's boxes.
 */
#include "RecordingPort.h"

#include "commands/CommandList.h"
#include "session/JobSession.h"

#include <QtTest>

#include <set>

using namespace quillby;
using test::RecordingPort;

namespace {

// A command that only says where it stands.
class Placed : public Command
{
public:
    Placed(QString id, QString before)
        : m_id(std::move(id))
        , m_before(std::move(before))
    {}
    QString id() const override { return m_id; }
    // Every Placed command belongs to menTest, the menu that placesWhateverTheListOrder orders,
    // and running one does nothing, so only where it lands can be seen.
    QString menu() const override { return QStringLiteral("menTest"); }
    QString before() const override { return m_before; }
    QString caption() const override { return m_id; }
    void run(JobSession&, CommandPort&) override {}

private:
    QString m_id;
    QString m_before;
};

// "id" or "id<before" for each command, in list order.
std::vector<std::unique_ptr<Command>> placed(const QStringList& commands)
{
    std::vector<std::unique_ptr<Command>> list;
    for (const QString& command : commands) {
        // parts.value(1) gives an empty string when there is no '<'. So "x" makes a command placed
        // before nothing, and "x<y" makes x placed before y.
        const QStringList parts = command.split(QLatin1Char('<'));
        list.push_back(std::make_unique<Placed>(parts[0], parts.value(1)));
    }
    return list;
}

QStringList words(const char* text)
{
    // Splits on single spaces only, so the data rows must not hold double spaces.
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

std::unique_ptr<Command> commandNamed(const QString& id)
{
    // The matching command is moved out of the list that all() returns, and the rest of that list
    // is dropped when the loop ends. An unknown id gives a null pointer, which
    // commandsCommitOrAskFirst checks before running.
    for (auto& command : CommandList::all()) {
        if (command->id() == id)
            return std::move(command);
    }
    return nullptr;
}

} // namespace

class CommandListTest : public QObject
{
    Q_OBJECT

private slots:
    // The menus' own items, as the window builds them, take the list's commands where the
    // menus have always had them.
    void theMenusKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("order");

        // File: menReset, menPurge and menExtract go between menSep1 and menSep3, so the menu's
        // own menSep3 and menExit stay last.
        QTest::newRow("File") << "menFile" << words("menSetup menSep1 menSep3 menExit")
                              << words("menSetup menSep1 menReset menPurge menExtract menSep3 menExit");
        // Edit: menReplace, menGoToKey and menConfirmTranslation follow all of the menu's own
        // items.
        QTest::newRow("Edit") << "menEdit" << words("menWhere0 menWhere1 mensep4 menFind0 menFind1 menSep2")
                              << words("menWhere0 menWhere1 mensep4 menFind0 menFind1 menSep2 menReplace menGoToKey "
                                       "menConfirmTranslation");
        QTest::newRow("a menu without commands") << "menOptions" << words("menTreeView") << words("menTreeView");
    }

    void theMenusKeepTheirOrder()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QFETCH(QStringList, order);
        QCOMPARE(CommandList::menuOrder(menu, items, CommandList::all()), order);
    }

    void placesWhateverTheListOrder_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("order");

        // The menu's own items are a, b.
        QTest::newRow("appended in list order") << words("x y") << words("a b x y");
        QTest::newRow("a chain listed first to last") << words("x<y y<b") << words("a x y b");
        // y has to be placed before b before x can be placed before y, whichever of them the list
        // gives first.
        QTest::newRow("a chain listed last to first") << words("y<b x<y") << words("a x y b");
        // y is appended after b, then x goes in front of it.
        QTest::newRow("before an appended command") << words("x<y y") << words("a b x y");
        QTest::newRow("two before one item") << words("x<b y<b") << words("a x y b");
        // x cannot be placed before gone, so it ends up last, after y, which was appended although
        // it comes later in the list.
        QTest::newRow("before an item that is missing") << words("x<gone y") << words("a b y x");
    }

    void placesWhateverTheListOrder()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, order);
        QCOMPARE(CommandList::menuOrder(QStringLiteral("menTest"), words("a b"), placed(commands)), order);
    }

    // An id names a menu item and a caption key: two commands may not share one.
    void idsAreUnique()
    {
        std::set<QString> ids;
        // insert's second is false for an id already seen, and the failure message names that id.
        for (const auto& command : CommandList::all())
            QVERIFY2(ids.insert(command->id()).second, qPrintable(command->id()));
    }

    // The commands that read the store see what is still typed; Reset Colors asks before it
    // loads the job again, where nothing typed is lost without a question of its own.
    void commandsCommitOrAskFirst_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("events");

        // Answering No stops these commands after their question, so the log shows the commit came
        // first.
        QTest::newRow("Purge") << "menPurge" << false << words("commit ask");
        QTest::newRow("Extract") << "menExtract" << false << words("commit ask");
        // No job: the current row is refused with a beep.
        QTest::newRow("Replace") << "menReplace" << true << words("commit beep");
        QTest::newRow("Confirm") << "menConfirmTranslation" << true << words("commit beep");
        // Reset never commits: with No nothing else happens, and with Yes it reloads the job.
        QTest::newRow("Reset, No") << "menReset" << false << words("ask");
        QTest::newRow("Reset, Yes") << "menReset" << true << words("ask reload");
    }

    void commandsCommitOrAskFirst()
    {
        QFETCH(QString, id);
        QFETCH(bool, yes);
        QFETCH(QStringList, events);

        JobSession session;
        RecordingPort port;
        // Every question gets this answer, since the host's answers list is left empty.
        port.host.answerYes = yes;
        std::unique_ptr<Command> command = commandNamed(id);
        QVERIFY(command);
        command->run(session, port);
        QCOMPARE(port.events, events);
    }

    void resetAsksWithNoAsTheDefault()
    {
        JobSession session;
        RecordingPort port;
        port.host.answerYes = false;
        commandNamed(QStringLiteral("menReset"))->run(session, port);
        QCOMPARE(port.host.boxes.size(), 1);
        const test::RecordingHost::Box& box = port.host.boxes[0];
        QCOMPARE(box.text, QStringLiteral("Reset grid colors?"));
        QCOMPARE(box.caption, QStringLiteral("Reset Colors"));
        QCOMPARE(box.icon, CommandHost::Icon::Exclamation);
        QVERIFY(box.question);
        QVERIFY(!box.yesIsDefault);
    }
};

// Runs the tests without a GUI application; the moc include is needed because a Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(CommandListTest)
#include "tst_commandlist.moc"
