/*
 * Assembles the objects that a scene's screens rely on: audio players, tip canvases, the busy
 * indicator and the screen stack. Build registers templates first, creates the supporting objects
 * next and the screen stack last, because the stack may open screens as soon as it wakes.
 * Components with fields to fill are mostly added to an inactive object, which is activated once
 * the fields are set. The root canvases share one setup and differ in sorting order: the stack at
 * 0, the busy indicator at 900, the tips at 1000 and "UpCanvas" at 1100.
 */
#include "ui/screens/kit/screen_shell.hpp"

#include <span>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "framework/util/pool.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/equipment/plane_sprite.hpp"
#include "game/data/screen_seams.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

namespace {

// A root canvas of the reference resolution, made inactive so that the caller sets the fields
// of what it adds before anything wakes.
engine::GameObject* RootCanvas(const char* name, int order) {
  // The object is returned inactive, so every caller has to activate it after adding its own
  // components.
  engine::GameObject* go = engine::GameObject::Create(name);
  go->SetActive(false);
  engine::RectTransform::AddTo(go);
  auto* canvas = go->AddComponent<engine::ui::Canvas>();
  canvas->SetSortingOrder(order);
  engine::Camera* camera = engine::Camera::main();
  // Inside a scene build the camera has not woken yet.
  if (!camera)
    if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) camera = cam->GetComponent<engine::Camera>();
  // With no camera found either way, the canvas keeps its default render mode.
  if (camera) {
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(10.0f);
  }
  auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({Kit::kWidth, Kit::kHeight});
  // Expand takes the smaller of the two screen ratios, so the canvas is never smaller than the
  // reference on either axis. A 1440 x 1920 screen has the ratios 2 and 1.5; the scale is 1.5 and
  // the canvas measures 960 x 1280.
  scaler->SetScreenMatchMode(engine::ui::ScreenMatchMode::Expand);
  go->AddComponent<engine::ui::GraphicRaycaster>();
  return go;
}

// Keeps the order of the paths, so a clip's index in the player equals its index in the
// ScreenShell array; reordering an array changes which clip an index means.
std::vector<engine::AudioClipPtr> Clips(std::span<const char* const> paths) {
  std::vector<engine::AudioClipPtr> clips;
  for (const char* path : paths) clips.push_back(engine::AudioClips::Load(path));
  return clips;
}

void BuildAudio() {
  engine::GameObject* music = engine::GameObject::Create("Music");
  // Inactive until the source and clips are assigned, so that Music does not wake with empty
  // fields.
  music->SetActive(false);
  auto* musicSource = music->AddComponent<engine::AudioSource>();
  musicSource->SetLoop(true);
  auto* player = music->AddComponent<Music>();
  player->SetAudioSource(musicSource);
  player->musicClips = Clips(ScreenShell::kMusicClips);
  music->SetActive(true);

  engine::GameObject* sound = engine::GameObject::Create("Sound");
  sound->SetActive(false);
  auto* oneShots = sound->AddComponent<engine::AudioSource>();
  // A separate source on a child object, so the looping sound and the one-shots do not share
  // playback state. The child sits under the inactive "Sound" and wakes together with it.
  engine::GameObject* loop = engine::GameObject::Create("Loop", sound->transform());
  auto* looping = loop->AddComponent<engine::AudioSource>();
  auto* sounds = sound->AddComponent<Sound>();
  sounds->audioSource = oneShots;
  sounds->loopAudioSource = looping;
  sounds->buttonClips = Clips(ScreenShell::kButtonClips);
  sounds->otherClips = Clips(ScreenShell::kOtherClips);
  sound->SetActive(true);
}

void BuildWaitTip() {
  engine::GameObject* canvas = RootCanvas("WaitTipCanvas", 900);
  engine::GameObject* holder = engine::GameObject::Create("WaitTip", canvas->transform());
  engine::RectTransform* rect = engine::RectTransform::AddTo(holder);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  auto* dim = holder->AddComponent<engine::ui::Image>();
  dim->SetColor({0, 0, 0, 0.4f});
  auto* group = holder->AddComponent<engine::ui::CanvasGroup>();
  // Starts fully transparent; WaitTip receives this group below and can show the dimming and the
  // spinner together through its alpha.
  group->SetAlpha(0.0f);
  engine::GameObject* spinner = engine::GameObject::Create("Spinner", holder->transform());
  engine::RectTransform* srect = engine::RectTransform::AddTo(spinner);
  srect->SetSizeDelta({128, 128});
  spinner->AddComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load("UI/Icon/WaitTip_Spinner"));
  holder->AddComponent<WaitTip>()->CanvasGroup = group;
  canvas->SetActive(true);
}

}  // namespace

void ScreenShell::RegisterTemplates() {
  Kit::RegisterCommonTemplates();
  HomeController::RegisterTemplate();
  // Assigns a handler that does the same as the one leader_board.cpp installs, so repeated calls
  // change nothing.
  ScreenSeams::ShowLeaderBoardReward = [](std::vector<Item> items) { LeaderBoardGetReward::Show(items); };
}

void ScreenShell::Build(bool main) {
  RegisterTemplates();
  PlaneSprite::Create();  // before any screen asks for an icon
  BuildAudio();
  // Created for "Main" only, like "UpCanvas" and the bullet pool below.
  if (main) engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

  engine::GameObject* tips = RootCanvas("ModTip", 1000);
  tips->AddComponent<ModTip>();
  tips->SetActive(true);
  BuildWaitTip();
  if (main) RootCanvas("UpCanvas", 1100)->SetActive(true);
  // The previews' guns fire into the scene's own bullet pool.
  if (main) engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();

  // Comes last: once activated, ModMenu can open pages that need the templates, sprites, sounds
  // and tips made above. gameMaster is set while the object is still inactive, so it is there when
  // ModMenu wakes.
  engine::GameObject* menu = RootCanvas("ModMenu", 0);
  menu->AddComponent<ModMenu>()->gameMaster = kStartUpTemplate;
  menu->SetActive(true);
}

}  // namespace UI
