/*
 * Reads back the status line from the skin element kStatusId, and returns empty when there is no
 * document or that element is not text.
 */
#include "control/dialogs/SubWndBase.h"

#include "skin/Document.h"
#include "skin/elements/TextElement.h"

std::string CSubWndBase::StatusText() const {
  VELL::Document* document = GetDocument();
  if (document == nullptr) return std::string();
  auto* status = dynamic_cast<VELL::TextElement*>(document->FindById(kStatusId));
  return status != nullptr ? status->Text() : std::string();
}
