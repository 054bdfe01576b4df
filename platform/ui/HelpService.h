#pragma once
// Help: an HTML help file with one section per help context number, shown in a help window
// of the program. A section is
//   <div class="tema" id="ctxN"><a name="ctxN"></a><h2>Title</h2> ... </div>
// Controls carry their help context number as a property (setHelpContext); giving a window
// the help file (applyHelpFile) sets every such control's "What's This" text from its
// section.

#include <QMap>
#include <QPointer>
#include <QString>
#include <vector>

class QWidget;
class QTextBrowser;
#include <QDialog>
class QLineEdit;
class QListWidget;

namespace help {

// Help context number of a control or window (0: none).
void setHelpContext(QWidget* widget, int context);
int helpContext(const QWidget* widget);

struct Topic {
    int context = 0;
    QString title;
    QString html; // the section's inner HTML
};
// The sections of a help file; empty when it cannot be read.
std::vector<Topic> readTopics(const QString& path);
// The file's contents page: what stands in its body before the first section (its heading,
// introduction and links "#ctxN" to the topics); empty when there is none.
QString readContents(const QString& path);

// One entry of the help index: a title and the sections that carry it, in file order.
struct IndexEntry {
    QString title;
    std::vector<int> topics; // positions in the topic list
};
// The index of the topics: one entry per title, in Spanish alphabetical order.
std::vector<IndexEntry> buildIndex(const std::vector<Topic>& topics);
// The section text without markup.
QString plainText(const QString& html);

} // namespace help

class HelpService {
public:
    virtual ~HelpService() = default;

    void setHelpFile(const QString& path) { helpFile_ = path; }
    const QString& helpFile() const { return helpFile_; }

    // The topic of one context number. False when it cannot be shown.
    virtual bool showContext(QWidget* owner, int context) = 0;
    // The contents of the help file.
    virtual bool showContents(QWidget* owner) = 0;
    // The search among the topics, preset with a keyword (may be empty).
    virtual bool showSearch(QWidget* owner, const QString& keyword) = 0;
    // "What's This" mode: the next click on a control shows its help.
    virtual void enterWhatsThisMode();
    // Gives every control of the window that has a help context its help text.
    virtual void applyHelpFile(QWidget* window);

    static HelpService& current();
    static void install(HelpService* service); // not owned; nullptr: the help window

protected:
    QString helpFile_;
};

// The help window of the program (object name "frmAyuda"): the index of the topics
// ("lstTemas", one entry per title, in alphabetical order), a search box ("txtBuscar") that
// narrows the index and shows its first match, and the text ("txtAyuda"), where the links of
// the contents page open their topics. A file that cannot be read is reported in a message
// box.
class HtmlHelpService : public HelpService {
public:
    ~HtmlHelpService() override;
    bool showContext(QWidget* owner, int context) override;
    bool showContents(QWidget* owner) override;
    bool showSearch(QWidget* owner, const QString& keyword) override;

    QDialog* window() const { return window_; }

private:
    bool load(QWidget* owner);
    // Shows one section, with its title chosen in the index.
    void showTopic(int index);
    // Shows every section of an index entry.
    void showEntry(int entry);
    void showContentsPage();
    void selectEntry(int entry);
    void filter(const QString& keyword);

    QPointer<QDialog> window_;
    QTextBrowser* text_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<help::Topic> topics_;
    std::vector<help::IndexEntry> index_;
    QString contents_;
    QString loadedFile_;
};

// For tests: records each request.
class RecordingHelpService : public HelpService {
public:
    struct Call {
        QString what; // "contexto", "contenido", "buscar", "queEsEsto"
        int context = 0;
        QString helpFile;
    };
    RecordingHelpService() { install(this); }
    ~RecordingHelpService() override;
    bool showContext(QWidget*, int context) override;
    bool showContents(QWidget*) override;
    bool showSearch(QWidget*, const QString& keyword) override;
    void enterWhatsThisMode() override;
    const std::vector<Call>& calls() const { return calls_; }

private:
    std::vector<Call> calls_;
};
