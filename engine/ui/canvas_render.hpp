#pragma once
// Drawing canvases: the canvases' submitter of the draw list.

namespace engine {
struct RenderView;
class DrawList;
}  // namespace engine

namespace engine::ui {

// Adds every graphic of the canvases that draw in `view` to `list` (after a canvas update).
void SubmitCanvases(const RenderView& view, DrawList& list);
// Registers SubmitCanvases with the renderer (once per run; canvases call it).
void InstallCanvasRendering();

}  // namespace engine::ui
