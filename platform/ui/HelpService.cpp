/*
 * Reads an HTML help file into numbered sections, a contents page and a title index sorted in
 * Spanish order, and shows them in one help window that is reused. Each show request calls load(),
 * which reports an unreadable file, builds the window the first time and refreshes the cached
 * data. It then displays a topic, the contents page or a search. The list, the search box and the
 * text pane stay in step through signals; QSignalBlocker keeps programmatic changes from starting
 * displays of their own. install() swaps in another service, such as the recording one used by
 * tests.
 */
#include "HelpService.h"

#include "MessageService.h"

#include <QApplication>
#include <QCollator>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QWidget>

#include <algorithm>

namespace help {

namespace {
// Property read and written by setHelpContext and helpContext. A widget without it reads as 0,
// because toInt() of an empty QVariant is 0.
const char* const kProperty = "helpContextId";
}

void setHelpContext(QWidget* widget, int context)
{
    if (widget)
        widget->setProperty(kProperty, context);
}

int helpContext(const QWidget* widget)
{
    return widget ? widget->property(kProperty).toInt() : 0;
}

std::vector<Topic> readTopics(const QString& path)
{
    std::vector<Topic> topics;
    QFile f(path);
    // An unreadable file gives an empty list, which load() reports as a missing or damaged help
    // file.
    if (!f.open(QIODevice::ReadOnly))
        return topics;
    const QString html = QString::fromUtf8(f.readAll());
    // The lazy (.*?) ends each section at the first </div> after its opening tag. The compiled
    // expressions are kept for later calls.
    static const QRegularExpression section(
        QStringLiteral(R"re(<div class="tema" id="ctx(\d+)">(.*?)</div>)re"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression heading(QStringLiteral(R"re(<h2>(.*?)</h2>)re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto it = section.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        Topic t;
        t.context = m.captured(1).toInt();
        t.html = m.captured(2);
        auto h = heading.match(t.html);
        // A section with no <h2> is titled by its number: id="ctx42" gives the title "42".
        t.title = h.hasMatch() ? plainText(h.captured(1)) : QString::number(t.context);
        topics.push_back(std::move(t));
    }
    return topics;
}

QString readContents(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(f.readAll());
    static const QRegularExpression body(QStringLiteral("<body[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto start = body.match(html);
    // The contents page runs from the end of the body tag, or from the start when there is none,
    // up to the first section. If there is no section it runs to </body>, and failing that to the
    // end of the text.
    const qsizetype from = start.hasMatch() ? start.capturedEnd() : 0;
    qsizetype to = html.indexOf(QStringLiteral("<div class=\"tema\""), from);
    if (to < 0)
        to = html.indexOf(QStringLiteral("</body>"), from, Qt::CaseInsensitive);
    if (to < 0)
        to = html.size();
    return html.mid(from, to - from).trimmed();
}

std::vector<IndexEntry> buildIndex(const std::vector<Topic>& topics)
{
    std::vector<IndexEntry> index;
    // Groups sections by exact title in order of first appearance. "Guardar" and "guardar" stay
    // separate entries.
    for (int i = 0; i < int(topics.size()); ++i) {
        const QString& title = topics[size_t(i)].title;
        auto same = std::find_if(index.begin(), index.end(),
                                 [&](const IndexEntry& e) { return e.title == title; });
        if (same == index.end())
            index.push_back({title, {i}});
        else
            same->topics.push_back(i);
    }
    QCollator spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    spanish.setCaseSensitivity(Qt::CaseInsensitive);
    // stable_sort keeps entries that compare equal, ignoring case, in file order.
    std::stable_sort(index.begin(), index.end(), [&](const IndexEntry& a, const IndexEntry& b) {
        return spanish.compare(a.title, b.title) < 0;
    });
    return index;
}

QString plainText(const QString& html)
{
    // Parsing through QTextDocument removes tags and decodes entities such as &amp;.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().trimmed();
}

} // namespace help

namespace {
HelpService* installed = nullptr;
}

HelpService& HelpService::current()
{
    static HtmlHelpService real;
    return installed ? *installed : real;
}

void HelpService::install(HelpService* service)
{
    installed = service;
}

void HelpService::enterWhatsThisMode()
{
    QWhatsThis::enterWhatsThisMode();
}

void HelpService::applyHelpFile(QWidget* window)
{
    if (!window)
        return;
    // The file is read again on every call. Inserting into a QMap replaces earlier values, so when
    // a context number repeats, its last section wins.
    const auto topics = help::readTopics(helpFile_);
    QMap<int, QString> byContext;
    for (const auto& t : topics)
        byContext.insert(t.context, t.html);
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // The window itself is included so that its own context number also gets a text. Controls with
    // 0 or an unknown number keep their text.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        const int ctx = help::helpContext(w);
        if (ctx > 0 && byContext.contains(ctx))
            w->setWhatsThis(byContext.value(ctx));
    }
}

HtmlHelpService::~HtmlHelpService()
{
    // The program's own service outlives the application object; its window is gone then.
    if (QCoreApplication::instance())
        delete window_;
}

bool HtmlHelpService::load(QWidget* owner)
{
    auto topics = help::readTopics(helpFile_);
    if (topics.empty()) {
        MessageService::current().show(
            owner,
            QStringLiteral("No se puede mostrar la ayuda: el archivo de ayuda no existe o "
                           "está dañado.\n%1")
                .arg(helpFile_),
            MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    if (!window_) {
        // A window without a parent. Since it is not deleted on close, closing only hides it, and
        // search_, list_ and text_ stay valid for the next request.
        window_ = new QDialog(nullptr, Qt::Window);
        window_->setObjectName(QStringLiteral("frmAyuda"));
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        // An open help window does not keep the program running once the main window closes.
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        window_->resize(760, 520);
        auto* layout = new QVBoxLayout(window_);
        auto* searchRow = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("&Buscar:"), window_);
        search_ = new QLineEdit(window_);
        search_->setObjectName(QStringLiteral("txtBuscar"));
        label->setBuddy(search_);
        searchRow->addWidget(label);
        searchRow->addWidget(search_);
        layout->addLayout(searchRow);
        auto* split = new QSplitter(window_);
        list_ = new QListWidget(split);
        list_->setObjectName(QStringLiteral("lstTemas"));
        text_ = new QTextBrowser(split);
        text_->setObjectName(QStringLiteral("txtAyuda"));
        // The links of the contents page ("#ctxN") open their topics here.
        text_->setOpenLinks(false);
        // A link such as "#ctx12" has the fragment "ctx12", which opens the section numbered 12.
        // Other links are ignored.
        QObject::connect(text_, &QTextBrowser::anchorClicked, window_, [this](const QUrl& url) {
            const QString anchor = url.fragment();
            if (!anchor.startsWith(QStringLiteral("ctx")))
                return;
            const int context = anchor.mid(3).toInt();
            for (size_t i = 0; i < topics_.size(); ++i)
                if (topics_[i].context == context) {
                    showTopic(int(i));
                    return;
                }
        });
        // The text pane, the splitter's second widget, takes the extra width.
        split->setStretchFactor(1, 3);
        layout->addWidget(split);
        QObject::connect(search_, &QLineEdit::textChanged, window_,
                         [this](const QString& k) { filter(k); });
        // Each row carries the position of its index entry in Qt::UserRole.
        QObject::connect(list_, &QListWidget::currentRowChanged, window_, [this](int row) {
            if (row >= 0 && list_->item(row))
                showEntry(list_->item(row)->data(Qt::UserRole).toInt());
        });
    }
    // Help asked for from a modal window stays usable: it becomes a window of that modal
    // window (otherwise the modal window would block it).
    QWidget* modal = QApplication::activeModalWidget();
    // When the help window is itself the active modal widget, it must not become its own child.
    if (modal == window_)
        modal = nullptr;
    if (window_->parentWidget() != modal) {
        const bool visible = window_->isVisible();
        // setParent hides a widget, so a window that was showing is shown again.
        window_->setParent(modal, Qt::Window);
        if (visible)
            window_->show();
    }
    window_->setWindowTitle(QStringLiteral("Ayuda de %1").arg(QGuiApplication::applicationDisplayName()));
    // The cache is replaced only when the path or the number of sections differs. Otherwise the
    // earlier topics, index and contents stay.
    if (loadedFile_ != helpFile_ || topics.size() != topics_.size()) {
        topics_ = std::move(topics);
        index_ = help::buildIndex(topics_);
        contents_ = help::readContents(helpFile_);
        loadedFile_ = helpFile_;
    }
    // Rebuilds the list with the current search text, so the list matches the index that was just
    // loaded.
    filter(search_->text());
    return true;
}

void HtmlHelpService::filter(const QString& keyword)
{
    {
        // Blocking signals keeps clear() and the refill from emitting currentRowChanged and
        // displaying entries while the list is half built.
        QSignalBlocker block(list_);
        list_->clear();
        for (size_t e = 0; e < index_.size(); ++e) {
            const auto& entry = index_[e];
            // An entry matches on its title or on the plain text of any of its sections. Every
            // section is converted again on each change of the search text.
            bool matches = keyword.isEmpty() || entry.title.contains(keyword, Qt::CaseInsensitive);
            for (size_t i = 0; !matches && i < entry.topics.size(); ++i)
                matches = help::plainText(topics_[size_t(entry.topics[i])].html).contains(keyword, Qt::CaseInsensitive);
            if (!matches)
                continue;
            auto* item = new QListWidgetItem(entry.title, list_);
            item->setData(Qt::UserRole, int(e));
        }
    }
    if (keyword.isEmpty())
        return;
    // A search shows its first match; with none, no earlier topic stays on display.
    if (list_->count() > 0) {
        // Outside the blocker, so currentRowChanged fires and showEntry displays the first match.
        list_->setCurrentRow(0);
    } else {
        text_->setHtml(QStringLiteral("<p>Ningún tema de la ayuda contiene «%1».</p>").arg(keyword.toHtmlEscaped()));
    }
}

void HtmlHelpService::selectEntry(int entry)
{
    QSignalBlocker block(list_);
    // Clearing first leaves nothing selected when the entry is not in the list, because it was
    // filtered out or is -1. Signals stay blocked, so highlighting an entry does not replace one
    // topic with all its sections.
    list_->setCurrentRow(-1);
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->data(Qt::UserRole).toInt() == entry)
            list_->setCurrentRow(row);
}

void HtmlHelpService::showTopic(int index)
{
    if (index < 0 || size_t(index) >= topics_.size())
        return;
    text_->setHtml(topics_[size_t(index)].html);
    // Topics are grouped by title, so each topic belongs to exactly one entry.
    for (size_t e = 0; e < index_.size(); ++e)
        if (std::find(index_[e].topics.begin(), index_[e].topics.end(), index) != index_[e].topics.end())
            selectEntry(int(e));
}

void HtmlHelpService::showEntry(int entry)
{
    if (entry < 0 || size_t(entry) >= index_.size())
        return;
    // A title that several controls share: their sections one after the other.
    QStringList sections;
    for (int t : index_[size_t(entry)].topics)
        sections << topics_[size_t(t)].html;
    // With sections at contexts 12 and 40, both appear, separated by a rule.
    text_->setHtml(sections.join(QStringLiteral("<hr>")));
}

void HtmlHelpService::showContentsPage()
{
    selectEntry(-1);
    if (!contents_.isEmpty()) {
        text_->setHtml(contents_);
        return;
    }
    // A file without a contents page of its own: the index as links.
    QString page = QStringLiteral("<h1>Contenido</h1><ul>");
    // Each entry links to the context of its first section, which the anchorClicked handler then
    // opens.
    for (const auto& entry : index_)
        page += QStringLiteral("<li><a href=\"#ctx%1\">%2</a></li>")
                    .arg(topics_[size_t(entry.topics.front())].context)
                    .arg(entry.title.toHtmlEscaped());
    text_->setHtml(page + QStringLiteral("</ul>"));
}

bool HtmlHelpService::showContext(QWidget* owner, int context)
{
    if (!load(owner))
        return false;
    for (size_t i = 0; i < topics_.size(); ++i)
        if (topics_[i].context == context) {
            // Clearing the search refills the full list through textChanged, so the topic's entry
            // is there before showTopic selects it.
            search_->clear();
            showTopic(int(i));
            window_->show();
            window_->raise();
            window_->activateWindow();
            return true;
        }
    MessageService::current().show(
        owner, QStringLiteral("El tema de ayuda %1 no existe en el archivo de ayuda.").arg(context),
        MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
}

bool HtmlHelpService::showContents(QWidget* owner)
{
    if (!load(owner))
        return false;
    search_->clear();
    showContentsPage();
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

bool HtmlHelpService::showSearch(QWidget* owner, const QString& keyword)
{
    if (!load(owner))
        return false;
    // setText filters through textChanged when the text changes. When it is the same, load() has
    // already filtered with it.
    search_->setText(keyword);
    window_->show();
    window_->raise();
    window_->activateWindow();
    search_->setFocus();
    return true;
}

RecordingHelpService::~RecordingHelpService()
{
    // Uninstalls only while this service is still the current one.
    if (&HelpService::current() == this)
        install(nullptr);
}

bool RecordingHelpService::showContext(QWidget*, int context)
{
    // Records the help file that is set at the time of the call.
    calls_.push_back({QStringLiteral("contexto"), context, helpFile_});
    return true;
}

bool RecordingHelpService::showContents(QWidget*)
{
    calls_.push_back({QStringLiteral("contenido"), 0, helpFile_});
    return true;
}

bool RecordingHelpService::showSearch(QWidget*, const QString& keyword)
{
    calls_.push_back({QStringLiteral("buscar"), 0, helpFile_});
    return true;
}

void RecordingHelpService::enterWhatsThisMode()
{
    calls_.push_back({QStringLiteral("queEsEsto"), 0, helpFile_});
}
