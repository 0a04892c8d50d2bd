// The game's music: one player that lives from the first scene that holds one until the
// game ends (copies in later scenes remove themselves), with two playlists, "Tuning" for
// the garage and "Race" for driving. When a song ends the next one plays (after a
// fade-out once a song has changed before); the positions and the music volume are kept
// in the preference store ("TuningIndex", "RaceIndex", "MusicVolume").
//
// A stored position outside its playlist (a shortened list, a damaged save) starts that
// playlist from its first song; a stored volume that is not a number from 0 to 1 is
// brought inside (not a number: 1). Either is logged; neither stops the music.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class AudioClip;
class AudioSource;

class MusicPlayer : public Component {
 public:
  Ref<MusicPlayer> instance;  // the living player (the first one created)
  Ref<AudioSource> Source;    // plays the songs: the one on this object, found at creation
  std::vector<std::shared_ptr<AudioClip>> TuningMusic;  // the "Tuning" playlist
  std::vector<std::shared_ptr<AudioClip>> RaceMusic;    // the "Race" playlist
  std::string SectionName;                              // "Tuning" or "Race": the playlist in use
  int TuningIndex = 0;
  int RaceIndex = 0;
  // ---- "Music Fade" ----
  bool UseFade = true;  // fade the song out before the next one
  float FadeTime = 3;   // fade-out rate: volume units per second
  // ---- "Details" ----
  bool SaveMusicIndex = true;  // read and write the positions in the preference store
  bool Started = false;        // a song change happened since the player was created

  static void Describe(Schema<MusicPlayer>& s);
  // The living player of the World, or null.
  static MusicPlayer* Find(World& world);

  void OnCreate() override;
  void Update() override;
  void NextSong();
  bool fading() const { return fading_; }

 private:
  struct Playlist {
    std::vector<std::shared_ptr<AudioClip>>* songs;
    int* index;
    std::string_view key;
    const char* name;
  };
  // The playlist of a section, or none for any other name.
  bool Section(const std::string& name, Playlist& out);
  // Plays the song at the playlist's position (kept inside the list).
  void PlayAt(Playlist& p);
  // Moves the playlist on by one song (round), stores the position and plays it.
  void Advance(Playlist& p);
  void WarnOnce(const std::string& text);
  Routine FadeOut();

  bool fading_ = false;
  std::vector<std::string> warned_;
};

}  // namespace kc
