/*
 * Builds the comparison dialog once, fills its list through ShowRows and writes rows to a text
 * file through SaveList. ShowRows keeps its own copy of the rows, so the saved list is the one
 * last shown. The list and the "Нет различий" label share the same space, and only one of them is
 * visible at a time.
 */
#include "app/compare_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app_paths.h"
#include "app/file_chooser.h"
#include "editor/qt_text.h"
#include "model/feedback.h"
#include "model/file_menu.h"
#include "model/replace_file.h"

namespace zv {

// The chooser is held as a function and called only when saving, so whatever chooser is current at
// that moment is the one asked.
CompareDialog::CompareDialog(std::function<FileChooser&()> chooser, QString folder, Feedback& feedback,
                             QWidget* parent)
    : QDialog(parent), chooser_(std::move(chooser)), folder_(std::move(folder)), feedback_(feedback) {
  setObjectName(QStringLiteral("CompareDialog"));
  setWindowTitle(U("Сравнение с устройством"));
  CompareList = Named(new QTreeWidget(this), "CompareList");
  QStringList captions;
  for (const char* caption : kDifferenceColumns) captions << U(caption);
  CompareList->setHeaderLabels(captions);
  CompareList->setRootIsDecorated(false);
  CompareList->setAlternatingRowColors(true);
  CompareList->setWordWrap(false);
  CompareList->header()->setSectionResizeMode(QHeaderView::Interactive);
  NoDifferences = Named(new QLabel(U("Нет различий"), this), "NoDifferences");
  NoDifferences->setAlignment(Qt::AlignCenter);
  SaveListButton = Named(new QPushButton(U("Сохранить список…"), this), "SaveListButton");
  CloseButton = Named(new QPushButton(U("Закрыть"), this), "CloseButton");
  CloseButton->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveListButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CompareList, 1);
  layout->addWidget(NoDifferences, 1);
  layout->addLayout(buttons);
  resize(900, 420);

  connect(SaveListButton, &QPushButton::clicked, this, &CompareDialog::SaveList);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

void CompareDialog::ShowRows(const std::vector<DifferenceRow>& rows) {
  rows_ = rows;
  CompareList->clear();
  // Each item is created with the list as its parent, which appends it as a row; its columns are
  // Page, Item, Field, Editor and Device, in that order.
  for (const DifferenceRow& r : rows)
    new QTreeWidgetItem(CompareList, {U(r.Page), U(r.Item), U(r.Field), U(r.Editor), U(r.Device)});
  for (int column = 0; column < CompareList->columnCount(); ++column)
    CompareList->resizeColumnToContents(column);
  // With no rows the empty list is hidden and the label takes its place.
  CompareList->setVisible(!rows.empty());
  NoDifferences->setVisible(rows.empty());
}

void CompareDialog::SaveList() {
  const QString chosen = chooser_().SaveFileName(this, folder_, QStringLiteral("*.txt (*.txt)"));
  if (chosen.isEmpty()) return;
  // The default extension is added before MayReplace, so the overwrite question is asked about the
  // name that will actually be written.
  const QString path = FromLocalPath(WithDefaultExtension(LocalPath(chosen), ".txt"));
  if (!MayReplace(path, feedback_)) return;
  std::string reason;
  // On failure the file routine's reason is appended to the message, and nothing else changes.
  if (!ReplaceFileContents(LocalPath(path), DifferenceRowsTsv(rows_), reason))
    feedback_.Error("Список не сохранён: " + reason);
}

}  // namespace zv
