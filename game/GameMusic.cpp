/*
 * Keeps at most one of four music sources playing. PlayMusic pauses them all, then picks one by
 * game state, flipper control and running mode; in other states all stay paused. Game music
 * continues where it was paused, while the others start over.
 */
#include "engine/audio/AudioSource.h"
#include "game/Game.h"

void Game::PauseMusic() {
    for (engine::AudioSource* music :
         {gameMusicSpeaker, garageMusicSpeaker, extraModeMusicSpeaker, bonusMusicSpeaker}) {
        music->Pause();
    }
}

void Game::StopMusic() {
    for (engine::AudioSource* music :
         {gameMusicSpeaker, garageMusicSpeaker, extraModeMusicSpeaker, bonusMusicSpeaker}) {
        music->Stop();
    }
}

void Game::StopAllSounds() {
    for (engine::AudioSource* effect :
         {bonusBumpsSpeaker, bonusDistanceSpeaker, bonusRampsSpeaker, bonusSpeaker, countdownOneSpeaker,
          countdownThreeSpeaker, countdownTwoSpeaker, crashSpeaker, getReadySpeaker, goSpeaker,
          ignitionSpeaker, noBonusSpeaker, phewSpeaker, skidSpeaker, gameOverSpeaker}) {
        effect->Stop();
    }
}

void Game::PlayMusic() {
    PauseMusic();
    if (state == STATE_BALL_LOST) {
        // A paused source reports not playing, so the bonus music starts over here.
        if (!bonusMusicSpeaker->IsPlaying()) {
            bonusMusicSpeaker->Stop();
            bonusMusicSpeaker->Play();
        }
    } else if (state == STATE_PLAY && !canMoveHands) {
        // Tested before the modes, so garage music wins even during one. The ignition flag works
        // once and delays the music by the clip's length.
        garageMusicSpeaker->Stop();
        if (ignition) {
            ignitionSpeaker->Play();
            ignition = false;
            garageMusicSpeaker->PlayDelayed(ignitionSpeaker->ClipLength());
        } else {
            garageMusicSpeaker->Play();
        }
    } else if (state == STATE_PLAY && (drift || nitros || korvane)) {
        extraModeMusicSpeaker->Stop();
        extraModeMusicSpeaker->Play();
    } else if (state == STATE_PLAY) {
        gameMusicSpeaker->UnPause();
        // Still silent after UnPause means there was nothing to resume, as after StopMusic, so it
        // starts from the beginning.
        if (!gameMusicSpeaker->IsPlaying()) {
            gameMusicSpeaker->Play();
        }
    }
}
