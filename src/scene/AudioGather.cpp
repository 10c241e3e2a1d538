/*
 * Keeps one voice for each sound source on an active object. Every gather() clears the seen marks,
 * has update() compare each source's counters with the copies kept in its voice, then stops and
 * drops the voices left unmarked. Comparing counters catches a replay between two passes that the
 * playing flag alone would hide.
 */
#include "scene/AudioGather.h"

#include "scene/AudioSource.h"
#include "scene/SceneObject.h"
#include "scene/World.h"

namespace pp {

void AudioGather::gather(const World& world) {
    if (world.masterVolume != master_) {
        master_ = world.masterVolume;
        out_.setMasterGain(master_);
    }
    for (Voice& v : voices_) v.seen = false;
    // sources are few (tens); a linear match per source is cheaper than hashing every frame
    world.forEachObject([&](const SceneObject& o) {
        const AudioSource* s = o.get<AudioSource>();
        if (!s || !o.activeInHierarchy()) return;
        for (Voice& v : voices_) {
            // The owner is compared too, since a new source may reuse a freed one's address.
            if (v.source == s && v.owner == o.ref()) {
                update(v, *s, false);
                return;
            }
        }
        voices_.push_back(Voice{o.ref(), s});
        update(voices_.back(), *s, true);
    });
    for (size_t i = 0; i < voices_.size();) {
        if (voices_[i].seen) {
            ++i;
            continue;
        }
        if (voices_[i].id) out_.stop(voices_[i].id);
        // The last voice fills the gap and i stays put, so the moved voice is checked next.
        voices_[i] = voices_.back();
        voices_.pop_back();
    }
}

void AudioGather::update(Voice& v, const AudioSource& s, bool fresh) {
    v.seen = true;
    // a source met for the first time plays when it already asks to (played on creation)
    bool restarted = fresh ? s.playing : s.playCount != v.plays;
    bool stopped = !s.playing || (!fresh && s.stopCount != v.stops);
    v.plays = s.playCount;
    v.stops = s.stopCount;
    // Tested before stopped: after stop() then play() between passes both counts differ, but
    // playing is true, so the clip starts over.
    if (restarted && s.playing) {
        if (v.id) out_.stop(v.id);
        v.id = out_.play(s.clip, s.volume, s.pitch, s.loop);
        v.gain = s.volume;
        v.pitch = s.pitch;
        v.loop = s.loop;
        return;
    }
    if (stopped) {
        if (v.id) out_.stop(v.id);
        v.id = 0;
        return;
    }
    if (v.id && (s.volume != v.gain || s.pitch != v.pitch || s.loop != v.loop)) {
        out_.set(v.id, s.volume, s.pitch, s.loop);
        v.gain = s.volume;
        v.pitch = s.pitch;
        v.loop = s.loop;
    }
}

}  // namespace pp
