// "Вставить таблицу": the table's form and the empty table it pastes.
#include "edition61/editor/insertion.h"
#include "edition61/editor/ui/insertions.h"
#include "core/frame/program_identity.h"
#include "core/frame/ui/dialogs.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

void insertTable(EditorSession& s) {
  std::optional<std::vector<frame::InputValue>> form =
      frame::askRecord("  Вставка таблицы"_w, {
                                                 frame::textField(std::string("Количество ширина столбцов в %"_w),
                                                                  "70,30", 30),
                                                 frame::numberField(std::string("Количество строк"_w), 2, "99"),
                                             });
  if (!form) return;
  // The widths go into the page's mark-up, so only whole numbers pass.
  std::optional<std::vector<int>> widths = tableWidths((*form)[0].text);
  if (!widths) {
    frame::stopBox(frame::CNAMEAPP, "Процент"_w);
    return;
  }
  int rows = static_cast<int>((*form)[1].number);
  pasteOverSelection(s, tableHtml(*widths, rows < 0 ? 0 : rows));
}

// INSERTTABLE: inserts a table into the page.
void INSERTTABLE(EditorSession& s) { insertTable(s); }

}  // namespace velmora::edition61
