/*
 * Supplies the bot nicknames as a single text that is built on the first call and then shared by
 * reference, leaving the splitting to the caller.
 */
#include "scenes/BotNames.h"

namespace pp {

// The reference stays valid until the program's static objects are destroyed, so callers need no
// copy for its lifetime. The compiler joins the adjacent literals with nothing between them, so
// the comma ending each row is what separates its last name from the first of the next: without
// it, "Prowler" and "Player7602" would become one entry. One empty entry comes from the double
// comma after "Cerberus", the other from the comma that closes the text, so a splitter that drops
// a trailing empty piece ends up one entry short.
const std::string& botNameList() {
    // Written as UTF-8. Split at every ","; the empty entries and the leading blank are intended.
    static const std::string list =
        "Player4133,Wizard,Meteor,Bouncer,Player9651,Troll,Jumper,Maverick,Omega,Sierra,Prowler,"
        "Player7602,Ember,Mimic,Jaguar,Pegasus,Goblin,MegaDestroyer,UltimateBoss,PhantomRacer,"
        "Tornado,Hawk,Druid,Gunner,Storm,Lurker,Reaper,Player1663,Wasp,Ace,Player6161,Champ,"
        "Zombie,Flipper,Bomber,Wolf,Matrix,Eagle,Lynx,Rage,Quasar,ZombieKiller,Spinner,Mango,"
        "Puppet,NightStalker,Plasma,SilentSniper,Jet,Havoc,Player8046,Bear,Blaze,Griffin,Coconut,"
        "BlazingFalcon,Scout,IronBreaker,Prince,Tango,Bandit,Photon,Peanut,Galaxy,Glitch,Stalker,"
        "Pancake,Ghost,Volt,Hydra,Turbo,Cowboy,Rebel,Nebula,Rocket,DragonSlayer,Viking,Sphinx,"
        "Cookie,Phoenix,Player6153,Viper,Swift,Hunter,Chili,Bison,Icicle,Vector,Golem,Astro,"
        "Werewolf,Wrath,Łowca,Frost,Minotaur,CobraCommander,Cerberus,,Rogue,Player4526,Cobra,"
        "Ogre,Sigma,CrazyBomber77,Flame,Player9132,Giant,Delta,Clown,Player6546,Outlaw,Banshee,"
        "Titan,Sniper,Vampire,Fury,Flash,Nova,Волк,Yeti,Pickle,Player2218,Cyclone,Ёжик,"
        "Cosmo,Quick,Falcon,Noodle,Apex,Baron,Pilot,Yankee,Fox,Bravo,Brawler,Chaos,Muffin,Gaël,"
        "Player5588,Player7881,Alpha,Drift,Scorpion,Specter,Crusher,Tracker,Mayhem,Typhoon,Nitro,"
        "Zoë,Rumble,ThunderStrike,Sprinter,Pepper,Samurai,Biscuit,Ninja,Legend,Queen,King,Duke,"
        "Dragon,Smasher,Hero,RocketRanger,Player8720,Donut,Pixel,Zenith,Raptor,Racer,Señor,"
        "Toxic,Kraken,Player7348,Basher,Raven,Glacier,Paladin,Thunder,Zulu,Mamba,Inferno,"
        "Player1729,Spider,Orc,Sheriff,Player5395,Player9098,Player7425,Comet,Mage,Marshal,"
        "Sneaky,Shark,Python,Knight,Hopper,Blizzard,ShadowHunter,Player3710,Joker,Slayer,Rapid,"
        "Venom,Phantom,Enigma,Tiger,Echo,Mummy,Hornet,Player4455,Player2914,Player6514, Kitty,"
        "Rider,Neon,Laser,Cactus,Acid,Bolt,Vortex,Player5853,Unicorn,Cipher,Ranger,Wraith,Rhino,"
        "Orbit,Shadow,Waffle,Chimera,Spark,Björn,Nomad,Тигр,Zero,Pirate,Player2522,Jester,"
        "Kilo,StormRider99,Byte,";
    return list;
}

}  // namespace pp
