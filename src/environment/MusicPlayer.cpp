/*
 * Plays the playlist named by SectionName through one player that outlives scene loads. OnCreate
 * settles which player lives and starts its current song; Update asks for the next one whenever
 * the source has stopped. NextSong either advances directly or starts FadeOut, which advances when
 * the volume reaches 0. Advance moves and saves the index, then PlayAt sets volume and clip. A
 * Playlist holds pointers to the player's own list and index, so changes made through it land in
 * the fields.
 */
#include "environment/MusicPlayer.h"

#include <algorithm>

#include "environment/MusicKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace kc {

void MusicPlayer::Describe(Schema<MusicPlayer>& s) {
  s.Field("instance", &MusicPlayer::instance);
  s.Field("Source", &MusicPlayer::Source);
  s.Field("TuningMusic", &MusicPlayer::TuningMusic);
  s.Field("RaceMusic", &MusicPlayer::RaceMusic);
  s.Field("SectionName", &MusicPlayer::SectionName);
  s.Field("TuningIndex", &MusicPlayer::TuningIndex);
  s.Field("RaceIndex", &MusicPlayer::RaceIndex);
  s.Field("UseFade", &MusicPlayer::UseFade);
  s.Field("FadeTime", &MusicPlayer::FadeTime).Unit("volume per second");
  s.Field("SaveMusicIndex", &MusicPlayer::SaveMusicIndex);
  s.Field("Started", &MusicPlayer::Started);
  s.Op("NextSong", &MusicPlayer::NextSong);
}
KC_COMPONENT(MusicPlayer);

// The living player is the one whose instance points to itself. A copy points to the other player,
// and one queued for destruction is passed over.
MusicPlayer* MusicPlayer::Find(World& world) {
  for (MusicPlayer* p : world.FindObjectsOfType<MusicPlayer>(true))
    if (p->instance.get() == p && !p->entity().destroyQueued()) return p;
  return nullptr;
}

void MusicPlayer::OnCreate() {
  if (MusicPlayer* living = Find(world()); living && living != this) {
    instance = living;
    world().Destroy(&entity());  // the first player lives on; this copy goes at the frame's end
    return;
  }
  instance = this;
  // The root is kept, so the player survives even when it sits deeper in a hierarchy.
  world().DontDestroyOnLoad(&entity().Root());
  Source = GetComponent<AudioSource>();
  // Saved positions must be loaded before PlayAt below uses them.
  if (SaveMusicIndex) {
    TuningIndex = Prefs(world()).GetInt(musickeys::kTuningIndex, 0);
    RaceIndex = Prefs(world()).GetInt(musickeys::kRaceIndex, 0);
  }
  Playlist p;
  if (Section(SectionName, p)) PlayAt(p);
}

void MusicPlayer::Update() {
  // A copy waiting for its destruction must not start songs.
  if (instance.get() != this) return;
  if (AudioSource* s = Source.get(); s && !s->isPlaying()) NextSong();
}

// The first change after the player is created is immediate; later ones fade out first.
// While a fade-out runs a second request changes nothing, so a song end moves the
// playlist on by exactly one song.
void MusicPlayer::NextSong() {
  if (UseFade && Started) {
    if (!fading_) {
      fading_ = true;
      StartRoutine(FadeOut());
    }
    return;
  }
  Playlist p;
  if (Section(SectionName, p)) Advance(p);
  Started = true;
}

// Any other name returns false and leaves out untouched, so callers must test the result before
// using it.
bool MusicPlayer::Section(const std::string& name, Playlist& out) {
  if (name == "Tuning") {
    out = {&TuningMusic, &TuningIndex, musickeys::kTuningIndex, "Tuning"};
    return true;
  }
  if (name == "Race") {
    out = {&RaceMusic, &RaceIndex, musickeys::kRaceIndex, "Race"};
    return true;
  }
  return false;
}

void MusicPlayer::PlayAt(Playlist& p) {
  const int count = static_cast<int>(p.songs->size());
  if (count == 0) {
    WarnOnce(std::string("music: the \"") + p.name + "\" playlist is empty");
    return;
  }
  // A saved position can lie outside the list, for instance when the list has become shorter.
  if (*p.index < 0 || *p.index >= count) {
    world().log().Warning(std::string("music: position ") + std::to_string(*p.index) + " is outside the \"" +
                          p.name + "\" playlist of " + std::to_string(count) +
                          " songs; starting it from its first");
    *p.index = 0;
  }
  AudioSource* s = Source.get();
  if (!s) return;
  // Read again for every song, which also restores the volume after a fade-out has taken it to 0.
  s->volume = musickeys::StoredVolume(world());
  s->clip = (*p.songs)[static_cast<size_t>(*p.index)];
  s->Play();
}

void MusicPlayer::Advance(Playlist& p) {
  const int count = static_cast<int>(p.songs->size());
  if (count == 0) {
    WarnOnce(std::string("music: the \"") + p.name + "\" playlist is empty");
    return;
  }
  // In a list of 3 songs, position 2 gives 3, which wraps to 0; a result still below 0 also
  // restarts the list.
  int next = *p.index + 1;
  *p.index = next >= count || next < 0 ? 0 : next;
  if (SaveMusicIndex) Prefs(world()).SetInt(p.key, *p.index);
  PlayAt(p);
}

Routine MusicPlayer::FadeOut() {
  for (const char* section : {"Tuning", "Race"}) {
    if (SectionName != section) continue;
    // The source is fetched anew after each frame's wait, so one that has gone ends the fade
    // instead of being used.
    while (AudioSource* s = Source.get()) {
      if (!(s->volume > 0)) break;
      // A rate of 0 or less would never end the song: it goes at once.
      s->volume = FadeTime > 0 ? std::max(0.0f, s->volume - time().deltaTime * FadeTime) : 0.0f;
      co_await NextFrame();
    }
    Playlist p;
    if (Section(section, p)) Advance(p);
  }
  // Cleared only after the change of song, so requests made during the fade stay ignored; an
  // unknown section ends up here at once.
  fading_ = false;
}

// With an empty playlist the source stays silent and Update asks again and again; remembering the
// text keeps that from flooding the log.
void MusicPlayer::WarnOnce(const std::string& text) {
  if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
  warned_.push_back(text);
  world().log().Warning(text);
}

}  // namespace kc
