/*
 * Registers the builders for an answer row and its cells under their template names. A row carries
 * only the name of its cell template, from which its pool makes cells, so both names must be
 * registered before a row is filled.
 */
#include "blocks/BlockTemplates.h"

#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "frame/GameColor.h"
#include "frame/UiBuild.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// An empty cell: a rounded square in the theme's box colour with its hidden letter.
Object* BuildAnswerCell(Object* parent) {
    Image* square = UiBuild::ImageAt(parent, "cell", "art/cell.svg", Color::White(), {65, 65});
    square->color = GameColor::GetCurrTheme(square->runtime()).box;
    square->raycastTarget = false;
    Text* letter = UiBuild::TextAt(square->object(), "Letter", "", 45, Color::White(), {65, 65});
    // With fitting off, the size InitAnswerCell picks is the size drawn. With rich text off, a
    // letter is never read as markup.
    letter->bestFit = false;
    letter->wrap = false;
    letter->richText = false;
    auto* cell = square->object()->AddComponent<AnswerCell>();
    cell->blockBG = square;
    cell->textObj = letter;
    return square->object();
}

Object* BuildAnswerRow(Object* parent) {
    Object* root = Object::Create("ansCell", parent);
    // Just a starting size: InitAnswerCell widens the row to suit its cell count.
    root->rect().SetFixed({0.5f, 0.5f}, {65, 65});
    auto* row = root->AddComponent<AnswerCellRoot>();
    row->space = 70;
    row->cellTemplate = BlockTemplates::kAnswerCell;
    return root;
}
} // namespace

void RegisterBlockTemplates(Resources& resources) {
    resources.Register(BlockTemplates::kAnswerRow, BuildAnswerRow);
    resources.Register(BlockTemplates::kAnswerCell, BuildAnswerCell);
}
