/*
 * Writes this scene's playlist name into the living music player before asking it for the next
 * song, and does nothing when there is no player.
 */
#include "environment/MusicPlayerChangeSection.h"

#include "environment/MusicPlayer.h"
#include "platform/core/World.h"

namespace kc {

void MusicPlayerChangeSection::Describe(Schema<MusicPlayerChangeSection>& s) {
  s.Field("Section", &MusicPlayerChangeSection::Section);
}
KC_COMPONENT(MusicPlayerChangeSection);

void MusicPlayerChangeSection::Start() {
  MusicPlayer* player = MusicPlayer::Find(world());
  if (!player) return;
  player->SectionName = Section;
  player->NextSong();
}

}  // namespace kc
