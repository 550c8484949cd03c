/*
 * Implements the recorder's view on Qt: it builds the five transport buttons, the file and time
 * labels, the position slider and the menus, and passes every click, slider move, clock tick and
 * menu command to the controller given by SetController. The controller answers through the Set*
 * calls, which only update widgets. SetController must be called before the first event, because
 * every handler uses m_controller without a null check. The format, record-location and properties
 * dialogs are modal and read their values from the controller and hand results back to it. Closing
 * goes through closeEvent, which asks the controller unless Quit has already decided.
 */
#include "soundrec/app/audora_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/paths/paths.h"
#include "soundrec/app/audora_controller.h"
#include "soundrec/app/audora_settings.h"
#include "soundrec/app/bitmap_button.h"
#include "soundrec/app/formats.h"

namespace audora {

namespace {
// Shared by the Save and Open dialogs, so both offer "*.wav" first and an all-files choice second.
const QString kWaveFilters = "Wave files (*.wav);;All files (*.*)";
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

// Every widget is parented to `central`, and `central` to the window, so Qt deletes them all with
// the window.
CAudoraWindow::CAudoraWindow() {
    setWindowTitle("Sound Player / Recorder");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_fileLine = new QLabel(central);
    m_timeLine = new QLabel(central);
    m_slider = new QSlider(Qt::Horizontal, central);
    layout->addWidget(m_fileLine);
    layout->addWidget(m_timeLine);
    layout->addWidget(m_slider);
    auto* buttons = new QHBoxLayout;
    // Each call adds its button to the row, so the buttons appear left to right in the order of
    // the calls below: seek start, play, stop, record, seek end.
    const auto button = [&](CBitmapButton::Glyph glyph, const char* tip) {
        auto* b = new CBitmapButton(glyph, tip, central);
        buttons->addWidget(b);
        return b;
    };
    m_start = button(CBitmapButton::Glyph::SeekStart, "Seek To Start");
    m_play = button(CBitmapButton::Glyph::Play, "Play");
    m_stop = button(CBitmapButton::Glyph::Stop, "Stop");
    m_record = button(CBitmapButton::Glyph::Record, "Record");
    m_end = button(CBitmapButton::Glyph::SeekEnd, "Seek To End");
    buttons->addStretch();
    layout->addLayout(buttons);
    setCentralWidget(central);

    connect(m_play, &CBitmapButton::clicked, this, [this] { m_controller->OnPlay(); });
    connect(m_stop, &CBitmapButton::clicked, this, [this] { m_controller->OnStop(); });
    connect(m_record, &CBitmapButton::clicked, this, [this] { m_controller->OnRecord(); });
    connect(m_start, &CBitmapButton::clicked, this, [this] { m_controller->OnSeekStart(); });
    connect(m_end, &CBitmapButton::clicked, this, [this] { m_controller->OnSeekEnd(); });
    // sliderMoved fires only while the handle is dragged, so the controller gets `true` during a
    // drag and `false` once it is released.
    connect(m_slider, &QSlider::sliderMoved, this,
            [this](int v) { m_controller->OnSliderMoved(static_cast<unsigned>(v), true); });
    connect(m_slider, &QSlider::sliderReleased, this,
            [this] { m_controller->OnSliderMoved(static_cast<unsigned>(m_slider->value()), false); });
    // Covers groove clicks, page steps and keys. When actionTriggered fires, Qt has not yet moved
    // the slider's value, so the read is deferred by a zero-length single shot until the new value
    // is in place. SliderMove is left out because drags are already reported by the two
    // connections above.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, [this] {
                m_controller->OnSliderMoved(static_cast<unsigned>(m_slider->value()), false);
            });
    });
    // The clock ends timed recordings: it keeps to the second.
    m_clock.setTimerType(Qt::PreciseTimer);
    // Each timeout calls OnSecondTick once, so the controller can count whole seconds from
    // StartClock.
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, [this] { m_controller->OnSecondTick(); });
    BuildMenus();
    m_slider->setEnabled(false);  // no file yet
    // Wide enough at first for the whole title beside the frame's own buttons.
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + 160;
    // Takes the wider of the layout's own width and the title width, and keeps the layout's
    // height.
    resize(std::max(sizeHint().width(), titleWidth), sizeHint().height());
}

// Only Open, Select Format and Record Location go into m_fileCommands, so SetFileCommandsEnabled
// toggles those three together. Save keeps its own switch, and Properties and Exit stay enabled.
void CAudoraWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    QAction* open = file->addAction("&Open", this, [this] { m_controller->OnOpen(); });
    m_save = file->addAction("&Save", this, [this] { m_controller->OnSave(); });
    m_save->setEnabled(false);  // nothing recorded yet
    file->addAction("&Properties", this, [this] { ShowProperties(); });
    m_recentMenu = file->addMenu("Recent Files");
    file->addSeparator();
    // Exit uses close(), so it passes through closeEvent and the controller's RequestExit, just
    // like the frame's close button.
    file->addAction("E&xit", this, [this] { close(); });
    QMenu* setup = menuBar()->addMenu("Setup");
    QAction* format = setup->addAction("Select &Format ", this, [this] { SelectFormat(); });
    QAction* location = setup->addAction("Record &Location", this, [this] { SelectRecordLocation(); });
    QMenu* help = menuBar()->addMenu("Help");
    help->addAction("&About", this, [this] {
        QMessageBox::about(this, "About", "Sound Player / Recorder\nVersion 1.1.0.4");
    });
    m_fileCommands = {open, format, location};
}

void CAudoraWindow::SetButtons(const ButtonStates& b) {
    m_play->setEnabled(b.m_play);
    m_stop->setEnabled(b.m_stop);
    m_record->setEnabled(b.m_record);
    m_start->setEnabled(b.m_start);
    m_end->setEnabled(b.m_end);
}

void CAudoraWindow::SetFileText(const std::string& text) {
    m_fileLine->setText(Q(text));
}
void CAudoraWindow::SetTimeText(const std::string& text) {
    m_timeLine->setText(Q(text));
}

// While the user holds the handle, controller updates are dropped so they do not pull it away
// mid-drag. Range and position are clamped to the largest int because QSlider takes int. For
// example, a range of 3,000,000,000 becomes 2,147,483,647.
void CAudoraWindow::SetSlider(unsigned range, unsigned position, bool enabled) {
    if (m_slider->isSliderDown()) return;  // the user is dragging it
    m_slider->setRange(0, static_cast<int>(std::min(range, 0x7FFFFFFFu)));
    m_slider->setValue(static_cast<int>(std::min(position, 0x7FFFFFFFu)));
    m_slider->setEnabled(enabled);
}

// The menu is rebuilt from scratch with at most kMaxRecentFiles entries. Entry i shows "&<i+1>
// <path>", so the digit is its mnemonic, and sends command kRecentFileCommand + i. For example,
// the second file sends kRecentFileCommand + 1, so the controller must map commands back through
// the same list order. An empty list disables the submenu.
void CAudoraWindow::SetRecentFiles(const std::vector<std::string>& files) {
    m_recentMenu->clear();
    for (size_t i = 0; i < files.size() && i < kMaxRecentFiles; ++i) {
        const unsigned command = kRecentFileCommand + static_cast<unsigned>(i);
        QAction* entry = m_recentMenu->addAction(QString("&%1 %2").arg(i + 1).arg(Q(files[i])), this,
                                                 [this, command] { m_controller->OnCommand(command); });
        entry->setData(command);
    }
    m_recentMenu->setEnabled(!files.empty());
}

void CAudoraWindow::SetFileCommandsEnabled(bool enabled) {
    for (QAction* a : m_fileCommands) a->setEnabled(enabled);
}

void CAudoraWindow::SetSaveEnabled(bool enabled) {
    m_save->setEnabled(enabled);
}

// m_quitting makes a later closeEvent accept without asking the controller again. The quit is
// posted with a zero delay so the current event handler finishes first.
void CAudoraWindow::Quit() {
    m_quitting = true;
    QTimer::singleShot(0, qApp, &QApplication::quit);
}

// A dialog object is used instead of the static helper so that it can preselect `name` and add
// "wav" when the typed name has no suffix. For example, typing "take1" returns a path ending in
// "take1.wav". Cancel or an empty selection gives nullopt.
std::optional<std::string> CAudoraWindow::AskSavePath(const std::string& directory, const std::string& name) {
    QFileDialog dialog(this, "Save Sound File", Q(directory), kWaveFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("wav");
    dialog.selectFile(Q(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> CAudoraWindow::AskOpenPath(const std::string& directory) {
    const QString path = QFileDialog::getOpenFileName(this, "Open Sound File", Q(directory), kWaveFilters);
    // getOpenFileName returns an empty string on Cancel, which is mapped to nullopt.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

// Ignoring the event keeps the window open when the controller refuses to exit.
void CAudoraWindow::closeEvent(QCloseEvent* event) {
    if (m_quitting || m_controller->RequestExit())
        event->accept();
    else
        event->ignore();
}

// Index 0 of the Name combo is "[untitled]" and indexes 1 to 3 are the presets, so a combo index
// equals a preset number. Attribute indexes follow AttributeFormats. A format not in that list
// selects index 0.
void CAudoraWindow::SelectFormat() {
    QDialog dialog(this);
    dialog.setWindowTitle("Sound Selection");
    auto* form = new QFormLayout(&dialog);
    auto* names = new QComboBox(&dialog);
    auto* formats = new QComboBox(&dialog);
    auto* attributes = new QComboBox(&dialog);
    names->addItem("[untitled]");
    for (int q = 1; q <= 3; ++q) names->addItem(PresetName(q));
    formats->addItem("PCM");
    const auto list = AttributeFormats();
    for (const auto& f : list) attributes->addItem(Q(AttributeText(f)));
    const auto current = std::find(list.begin(), list.end(), m_controller->GetRecordFormat());
    attributes->setCurrentIndex(current == list.end() ? 0 : static_cast<int>(current - list.begin()));
    names->setCurrentIndex(PresetOf(m_controller->GetRecordFormat()));
    // Choosing a preset selects its format among the attributes. All three preset formats are in
    // the attribute list, so find does not reach end. Choosing "[untitled]" leaves the attributes
    // as they are.
    connect(names, &QComboBox::activated, &dialog, [&](int index) {
        if (index == 0) return;
        const auto it = std::find(list.begin(), list.end(), QualityFormat(index));
        attributes->setCurrentIndex(static_cast<int>(it - list.begin()));
    });
    // Choosing an attribute sets the Name combo to the preset it matches, or to "[untitled]" when
    // PresetOf returns 0.
    connect(attributes, &QComboBox::activated, &dialog,
            [&](int index) { names->setCurrentIndex(PresetOf(list[static_cast<size_t>(index)])); });
    form->addRow("Name:", names);
    form->addRow("Format:", formats);
    form->addRow("Attributes:", attributes);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(ok);
    // Only the attribute selection is applied; the Name combo merely follows it.
    if (dialog.exec() == QDialog::Accepted)
        m_controller->SetRecordFormat(list[static_cast<size_t>(attributes->currentIndex())]);
}

void CAudoraWindow::SelectRecordLocation() {
    QDialog dialog(this);
    dialog.setWindowTitle("Record Location");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Please select a folder to store recorded files:", &dialog));
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(Q(m_controller->GetRecordDirectory()), &dialog);
    auto* browse = new QPushButton("Browse...", &dialog);
    row->addWidget(edit);
    row->addWidget(browse);
    layout->addLayout(row);
    // The directory chooser works with host paths, so the text is converted with ToHost on the way
    // in and FromHost on the way back. An empty result (Cancel) leaves the text unchanged.
    connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString dir = QFileDialog::getExistingDirectory(
            &dialog, "Record Location", Q(platform::paths::ToHost(edit->text().toStdString())));
        if (!dir.isEmpty()) edit->setText(Q(platform::paths::FromHost(dir.toStdString())));
    });
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(ok);
    // A folder that cannot be created or written is refused and the dialog stays.
    while (dialog.exec() == QDialog::Accepted && !edit->text().isEmpty()) {
        // The dialog is shown again each time ChooseRecordDirectory refuses the text. Cancel, or
        // OK with an empty field, ends the loop without a call to the controller.
        if (m_controller->ChooseRecordDirectory(edit->text().toStdString())) break;
    }
}

void CAudoraWindow::ShowProperties() {
    QDialog dialog(this);
    dialog.setWindowTitle("Properties for Sound");
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    auto* page = new QWidget(tabs);
    auto* form = new QFormLayout(page);
    // Entries 0, 1 and 2 of the result are shown as length, data size and audio format, so the
    // controller must return at least three strings.
    const auto text = m_controller->PropertiesText();
    form->addRow("Copyright:", new QLabel("No copyright information", page));
    form->addRow("Length:", new QLabel(Q(text[0]), page));
    form->addRow("Data Size:", new QLabel(Q(text[1]), page));
    form->addRow("Audio Format:", new QLabel(Q(text[2]), page));
    tabs->addTab(page, "Details");
    layout->addWidget(tabs);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    dialog.exec();
}

}  // namespace audora
