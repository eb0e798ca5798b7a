#pragma once
// Drawing canvases: the canvases' submitter of the draw list.

namespace engine {
struct RenderView;
class DrawList;
}  // namespace engine

namespace engine::ui {

class Canvas;

// Adds every graphic of the canvases that draw in `view` to `list` (after a canvas update).
void SubmitCanvases(const RenderView& view, DrawList& list);
// Canvases of one sorting layer and order draw one after the other, each as a whole, in the
// order they were enabled: this is a sorting canvas's place in that order (-1: not sorting).
int CanvasDrawIndex(const Canvas* sortingCanvas);
// Registers SubmitCanvases with the renderer (once per run; canvases call it).
void InstallCanvasRendering();

}  // namespace engine::ui
