// The floor under the program's start-up: a window of Qt's own widgets showing what the main
// window shows at its first frame (a menu bar with the same menus, the job's rows in a
// two-column table, the path label, two text boxes, a status bar), with none of the program's
// code. Built like the program; prints one line once its first frame is painted, then ends.
// Arguments: the original and the translated file.

#include "FirstFrameProbe.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QList<QByteArray> linesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
}

// Sections as rows of their own, keys with their texts: a plain reading, enough to fill the table.
void fill(QStandardItemModel& model, const QString& original, const QString& translation)
{
    QHash<QByteArray, QString> translated;
    QByteArray section;
    for (const QByteArray& line : linesOf(translation)) {
        const QByteArray text = line.trimmed();
        const qsizetype equals = text.indexOf('=');
        if (text.startsWith('['))
            section = text;
        else if (equals > 0)
            translated.insert(section + text.left(equals), QString::fromUtf8(text.mid(equals + 1)));
    }
    section.clear();
    for (const QByteArray& line : linesOf(original)) {
        const QByteArray text = line.trimmed();
        const qsizetype equals = text.indexOf('=');
        if (text.startsWith('[')) {
            section = text;
            model.appendRow({new QStandardItem(QString::fromUtf8(text)), new QStandardItem()});
        } else if (equals > 0) {
            const QString value = QString::fromUtf8(text.mid(equals + 1));
            model.appendRow(
                {new QStandardItem(value), new QStandardItem(translated.value(section + text.left(equals), value))});
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(702, 482);
    for (const char* title : {"File", "Edit", "Options", "Tools", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));

    auto* model = new QStandardItemModel(0, 2, &window);
    model->setHorizontalHeaderLabels({QStringLiteral("Original"), QStringLiteral("Translation")});
    fill(*model, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    auto* client = new QWidget(&window);
    auto* layout = new QVBoxLayout(client);
    auto* table = new QTableView(client);
    table->setModel(model);
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 3);
    layout->addWidget(new QLabel(QStringLiteral("[Section] key"), client));
    auto* original = new QPlainTextEdit(model->item(1, 0) ? model->item(1, 0)->text() : QString(), client);
    original->setReadOnly(true);
    layout->addWidget(original, 1);
    layout->addWidget(new QPlainTextEdit(model->item(1, 1) ? model->item(1, 1)->text() : QString(), client), 1);
    window.setCentralWidget(client);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    table->setFocus();

    FirstFrameProbe probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
