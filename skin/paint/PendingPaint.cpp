// Placeholders until painting lands: every kind draws nothing.
#include "skin/Container.h"
#include "skin/elements/ButtonElement.h"
#include "skin/elements/ImageElement.h"
#include "skin/elements/ListElement.h"
#include "skin/elements/ObjectElement.h"
#include "skin/elements/ProgressElement.h"
#include "skin/elements/RectangleElement.h"
#include "skin/elements/SliderElement.h"
#include "skin/elements/TextElement.h"
#include "skin/elements/WindowElement.h"

namespace VELL {

// Every kind draws nothing here, so a window painted with these leaves its surface untouched,
// children included.
void Drawable::Draw(Surface&) {}
void Container::Draw(Surface&) {}
void TextElement::Draw(Surface&) {}
void ImageElement::Draw(Surface&) {}
void RectangleElement::Draw(Surface&) {}
void ObjectElement::Draw(Surface&) {}
void ListElement::Draw(Surface&) {}
void ButtonElement::Draw(Surface&) {}
void WindowElement::Draw(Surface&) {}
void ProgressElement::Draw(Surface&) {}
void SliderElement::Draw(Surface&) {}

// No shape region is ever built or updated here, and the destructor has nothing of its own to
// free.
WindowElement::~WindowElement() = default;
void WindowElement::BuildShape() {}
void WindowElement::UpdateShape(int, int) {}

}  // namespace VELL
