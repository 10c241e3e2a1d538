#include "scenes/Translations.h"

#include <initializer_list>
#include <utility>

#include "base/Plural.h"
#include "menu/translateLanguages.h"

namespace pp::scenes {

namespace phrase {

// The function-local static is built at the first call and lives to the end of the run, so callers
// may keep the reference. The arguments fill Phrase in its field order: en, ru, ar, fr, pt, vi.
// Trailing texts left out stay empty, which inLanguage() answers with English.
#define PHRASE(fn, ...)                     \
    const Phrase& fn() {                    \
        static const Phrase p{__VA_ARGS__}; \
        return p;                           \
    }

PHRASE(loading, "Loading...", "Загрузка...", "جارٍ التحميل...", "Chargement...", "Carregando...", "Đang tải...")
PHRASE(tagline, "Lead the biggest parade!", "Собери самый*большой парад!", "قُد أكبر*موكب!",
       "Mène la plus*grande parade !", "Lidere o maior*desfile!", "Dẫn đầu cuộc*diễu hành lớn nhất!")
PHRASE(play, "PLAY", "ИГРАТЬ", "العب", "JOUER", "JOGAR", "CHƠI")
PHRASE(home, "Home", "Главная", "الرئيسية", "Accueil", "Início", "Trang chủ")
PHRASE(skins, "Skins", "Скины", "الأزياء", "Tenues", "Visuais", "Trang phục")
PHRASE(upgrades, "Upgrades", "Улучшения", "الترقيات", "Bonus", "Melhorias", "Nâng cấp")
PHRASE(speed, "Speed", "Скорость", "السرعة", "Vitesse", "Velocidade", "Tốc độ")
PHRASE(startPets, "Pets at start", "Питомцы*на старте", "حيوانات*البداية", "Animaux*au départ", "Bichos*no início",
       "Thú cưng*khởi đầu")
PHRASE(doublePets, "Double pets", "Двойные*питомцы", "حيوانات*مضاعفة", "Animaux*doublés", "Bichos*em dobro",
       "Nhân đôi*thú cưng")
PHRASE(winBonus, "Win bonus", "Бонус*за победу", "مكافأة*الفوز", "Bonus*de victoire", "Bônus*de vitória",
       "Thưởng*chiến thắng")
PHRASE(upgrade, "Upgrade", "Улучшить", "ترقية", "Améliorer", "Melhorar", "Nâng cấp")
PHRASE(select, "Select", "Выбрать", "اختر", "Choisir", "Escolher", "Chọn")
PHRASE(buy, "Buy", "Купить", "اشترِ", "Acheter", "Comprar", "Mua")
PHRASE(selected, "Selected", "Выбран", "مُختار", "Choisi", "Escolhido", "Đã chọn")
PHRASE(needMore, "Need # more", "Не хватает #", "ينقصك #", "Il manque #", "Faltam #", "Thiếu #")
PHRASE(buyHere, "Get this one!", "Купи меня!", "اشترِني!", "Achète-moi !", "Compre-me!", "Mua tôi!")
PHRASE(newBadge, "New!", "Новый!", "جديد!", "Nouveau !", "Novo!", "Mới!")
PHRASE(newSkin, "New skin!", "Новый скин!", "زي جديد!", "Nouvelle tenue !", "Novo visual!", "Trang phục mới!")
PHRASE(yourGift, "Your gift!", "Твой подарок!", "هديتك!", "Ton cadeau !", "Seu presente!", "Quà của bạn!")
PHRASE(weeklyGifts, "Weekly gifts", "Подарки недели", "هدايا الأسبوع", "Cadeaux*de la semaine", "Presentes*da semana",
       "Quà trong tuần")
PHRASE(skinGift, "Skin", "Скин", "زي", "Tenue", "Visual", "Trang phục")
PHRASE(achievements, "Achievements", "Достижения", "الإنجازات", "Succès", "Conquistas", "Thành tích")
PHRASE(take, "Take", "Забрать", "خذ", "Prendre", "Pegar", "Nhận")
PHRASE(info, "Info", "Инфо", "معلومات", "Infos", "Info", "Thông tin")
PHRASE(privacy, "Privacy policy", "Политика*конфиденциальности", "سياسة*الخصوصية", "Confidentialité", "Privacidade",
       "Chính sách*bảo mật")
PHRASE(privacyText,
       "Paw Parade keeps two files,\non this device only:\nyour profile (gold, skins,\nupgrades, your name) and "
       "an\nanalytics file of your games.\n\nThe game sends none of it\nanywhere: no account,\nno tracking. It only "
       "checks\nnow and then whether\nthe internet answers.",
       "Paw Parade хранит два файла,*только на этом устройстве:*ваш профиль (золото, скины,*улучшения, имя) и "
       "файл*аналитики ваших игр.**Игра никуда их не отправляет:*ни аккаунта, ни слежки.*Она лишь иногда "
       "проверяет,*отвечает ли интернет.",
       "تحفظ اللعبة ملفين*على هذا الجهاز فقط:*ملفك الشخصي (الذهب والأزياء*والترقيات واسمك) وملف*تحليلات لمبارياتك.**لا "
       "ترسل اللعبة شيئًا منهما*إلى أي مكان: لا حساب ولا تتبع.*إنها تتحقق أحيانًا فقط*من استجابة الإنترنت.",
       "Paw Parade garde deux fichiers,*sur cet appareil seulement :*ton profil (or, tenues,*bonus, ton nom) et un "
       "fichier*d’analyse de tes parties.**Le jeu n’envoie rien nulle part :*ni compte, ni pistage.*Il vérifie "
       "seulement de temps*en temps si Internet répond.",
       "Paw Parade guarda dois arquivos,*só neste aparelho:*seu perfil (ouro, visuais,*melhorias, seu nome) e "
       "um*arquivo de análise das partidas.**O jogo não envia nada*a lugar nenhum: sem conta,*sem rastreamento. Ele só "
       "verifica*de vez em quando*se a internet responde.",
       "Paw Parade lưu hai tệp,*chỉ trên thiết bị này:*hồ sơ của bạn (vàng, trang phục,*nâng cấp, tên) và một tệp*phân "
       "tích các trận đấu.**Trò chơi không gửi gì*đi đâu cả: không tài khoản,*không theo dõi. Nó chỉ thỉnh thoảng*kiểm "
       "tra xem mạng*có phản hồi không.")
PHRASE(close, "Close", "Закрыть", "إغلاق", "Fermer", "Fechar", "Đóng")
PHRASE(install, "Install", "Установить", "تثبيت", "Installer", "Instalar", "Cài đặt")
PHRASE(homeScreenHint, "To install: Share, then\nAdd to Home Screen",
       "Установить: «Поделиться»,*затем «На экран Домой»", "للتثبيت: مشاركة، ثم*إضافة إلى الشاشة الرئيسية",
       "Pour installer : Partager,*puis Sur l'écran d'accueil", "Para instalar: Compartilhar,*depois Tela de Início",
       "Để cài đặt: Chia sẻ, rồi*Thêm vào MH chính")
PHRASE(storageKept, "Your progress is kept by this browser", "Браузер сохранит ваш прогресс",
       "يحتفظ هذا المتصفح بتقدّمك", "Ce navigateur garde ta progression", "Este navegador guarda seu progresso",
       "Trình duyệt giữ tiến trình của bạn")
PHRASE(storageMayGo, "This browser may clear your\nprogress when short of space",
       "Браузер может стереть прогресс,*если не хватит места", "قد يمسح هذا المتصفح تقدّمك*عند نقص المساحة",
       "Ce navigateur peut effacer ta*progression s'il manque de place",
       "Este navegador pode apagar seu*progresso se faltar espaço", "Trình duyệt có thể xoá tiến trình*khi thiếu chỗ")
PHRASE(followUs, "Follow us", "Мы в соцсетях", "تابعنا", "Suivez-nous", "Siga-nos", "Theo dõi chúng tôi")
PHRASE(videos, "Videos", "Видео", "فيديوهات", "Vidéos", "Vídeos", "Video")
PHRASE(rateQuestion, "Enjoying the game?\nRate it!", "Нравится игра?*Оцени её!", "هل تحب اللعبة؟*قيّمها!",
       "Le jeu te plaît ?*Note-le !", "Curtiu o jogo?*Avalie!", "Bạn thích game?*Hãy đánh giá!")
PHRASE(rate, "Rate", "Оценить", "قيّم", "Noter", "Avaliar", "Đánh giá")
PHRASE(later, "Later", "Позже", "لاحقاً", "Plus tard", "Depois", "Để sau")
PHRASE(crowdOffer, "+20 pets\nat the start?", "+20 питомцев*на старте?", "+20 حيوانًا*في البداية؟",
       "+20 animaux*au départ ?", "+20 bichos*no início?", "+20 thú cưng*khi bắt đầu?")
PHRASE(watchVideo, "Watch video", "Смотреть видео", "شاهد الفيديو", "Voir la vidéo", "Ver vídeo", "Xem video")
PHRASE(noThanks, "No, thanks", "Нет, спасибо", "لا، شكرًا", "Non merci", "Não, obrigado", "Không, cảm ơn")
PHRASE(dailyGift, "Gift", "Подарок", "هدية", "Cadeau", "Presente", "Quà")
PHRASE(freeGold, "Free gold", "Бесплатно", "ذهب مجاني", "Or gratuit", "Ouro grátis", "Vàng miễn phí")
PHRASE(followForGold, "Follow\n+5000", "Подпишись*+5000", "تابع*+5000", "Abonne-toi*+5000", "Siga*+5000",
       "Theo dõi*+5000")
PHRASE(tutorial, "Tap and drag\nto lead your pets", "Нажми и веди*своих питомцев", "انقر واسحب*لتقود حيواناتك",
       "Touche et glisse*pour guider tes animaux", "Toque e arraste*para guiar seus bichos",
       "Chạm và kéo*để dẫn đàn thú cưng")
PHRASE(extraTimeSign, "EXTRA TIME", "ДОП. ВРЕМЯ", "وقت إضافي", "PROLONGATION", "PRORROGAÇÃO", "THÊM GIỜ")
PHRASE(halfTimeIn, "Half-time in", "До перерыва", "الاستراحة بعد", "Mi-temps dans", "Intervalo em",
       "Nghỉ giữa hiệp sau")
PHRASE(halfTimeTap, "Half-time!\nTap to continue", "Перерыв!*Нажми, чтобы продолжить", "استراحة!*انقر للمتابعة",
       "Mi-temps !*Touche pour continuer", "Intervalo!*Toque para continuar", "Nghỉ giữa hiệp!*Chạm để tiếp tục")
PHRASE(secondHalfOffer, "+20 pets\nfor the second half?", "+20 питомцев*на второй тайм?", "+20 حيوانًا*للشوط الثاني؟",
       "+20 animaux*pour la 2e mi-temps ?", "+20 bichos*no segundo tempo?", "+20 thú cưng*cho hiệp hai?")
PHRASE(matchOver, "Match over", "Матч окончен", "انتهت المباراة", "Fin du match", "Fim de jogo", "Kết thúc trận")
PHRASE(extraTimeOffer, "Extra time?", "Ещё время?", "وقت إضافي؟", "Prolongation ?", "Prorrogação?", "Thêm giờ?")
PHRASE(doubleGold, "x2 gold", "x2 золота", "ذهب x2", "Or x2", "Ouro x2", "x2 vàng")
PHRASE(toMenu, "Menu", "Меню", "القائمة", "Menu", "Menu", "Menu")
PHRASE(endedByTime, "Time's up!", "Время вышло!", "انتهى الوقت!", "Temps écoulé !", "Acabou o tempo!", "Hết giờ!")
PHRASE(endedByFarmer, "Caught by a farmer!", "Тебя поймал фермер!", "أمسك بك المزارع!", "Attrapé par un fermier !",
       "Pego por um fazendeiro!", "Bị nông dân bắt!")
PHRASE(endedByRival, "Eaten by {name}!", "Тебя съел {name}!", "التهمك {name}!", "Mangé par {name} !",
       "Devorado por {name}!", "Bị {name} ăn mất!")
PHRASE(you, "You", "Ты", "أنت", "Toi", "Você", "Bạn")
PHRASE(paused, "Paused", "Пауза", "إيقاف مؤقت", "Pause", "Pausado", "Tạm dừng")
PHRASE(seeHow, "See how", "Как это было", "شاهد كيف", "Voir comment", "Ver como", "Xem lại")
PHRASE(replay, "Replay", "Повтор", "إعادة", "Ralenti", "Replay", "Phát lại")
PHRASE(tapToGoBack, "Tap to go back", "Нажми, чтобы вернуться", "انقر للعودة", "Touche pour revenir",
       "Toque para voltar", "Chạm để quay lại")
PHRASE(best, "Best", "Рекорд", "الأفضل", "Record", "Recorde", "Kỷ lục")
PHRASE(sound, "Sound", "Звук", "الصوت", "Son", "Som", "Âm thanh")
PHRASE(awards, "Awards", "Награды", "الجوائز", "Trophées", "Prêmios", "Thành tích")
PHRASE(nameLimit, "# letters at most", "Не больше # букв", "# حرفًا كحد أقصى", "# lettres au plus", "No máximo # letras",
       "Tối đa # ký tự")
PHRASE(resume, "Resume", "Продолжить", "استئناف", "Reprendre", "Continuar", "Tiếp tục")

#undef PHRASE

Phrase day(int n) {
    // The number follows the word in these six languages, so the word needs no plural form: 3
    // gives "Day 3" and "Jour 3".
    std::string d = std::to_string(n);
    return Phrase{"Day " + d, "День " + d, "اليوم " + d, "Jour " + d, "Dia " + d, "Ngày " + d};
}

// Unlike day(), the noun changes with the count here, so each language lists its own forms and
// pick() chooses among them.
Phrase pets(int n) {
    using plural::Form;
    // Most forms put these digits before the noun; the Arabic forms for one and two say the count
    // in words or in the noun itself and leave the digits out.
    std::string d = std::to_string(n);
    // Returns a copy of the chosen text, which is needed because the list passed in is gone once
    // the call's full expression ends.
    auto pick = [n](const char* language, std::initializer_list<std::pair<Form, std::string>> forms) {
        // The plural rule belongs to the language, so the same n may give a different Form in
        // another one.
        Form f = plural::of(language, n);
        // A linear search is enough for at most six forms. If the rule gives Few for Russian and n
        // is 3, the third entry matches and the text is "3 питомца".
        for (const auto& [form, text] : forms)
            if (form == f) return text;
        // The first entry doubles as the fallback for a form the language does not list. That is
        // why Other leads most lists and Many leads the Russian one, which has no Other; keep the
        // general form first and the list non-empty.
        return forms.begin()->second;
    };
    // The calls stand in the field order of Phrase, and the code given to pick() must agree with
    // that position. Vietnamese lists a single form, so whatever the rule answers, it ends there.
    return Phrase{
        pick("en", {{Form::Other, d + " pets"}, {Form::One, d + " pet"}}),
        pick("ru", {{Form::Many, d + " питомцев"}, {Form::One, d + " питомец"}, {Form::Few, d + " питомца"}}),
        pick("ar", {{Form::Other, d + " حيوان"},
                    {Form::Zero, d + " حيوان"},
                    {Form::One, "حيوان واحد"},
                    {Form::Two, "حيوانان"},
                    {Form::Few, d + " حيوانات"},
                    {Form::Many, d + " حيوانًا"}}),
        pick("fr", {{Form::Other, d + " animaux"}, {Form::One, d + " animal"}, {Form::Many, d + " d’animaux"}}),
        pick("pt", {{Form::Other, d + " bichos"}, {Form::One, d + " bicho"}, {Form::Many, d + " de bichos"}}),
        pick("vi", {{Form::Other, d + " thú cưng"}}),
    };
}

}  // namespace phrase

// The result is a copy with its breaks already made, for text that is set directly instead of
// through a translateLanguages component.
std::string inLanguage(const Phrase& p, const std::string& language) {
    // A pointer avoids copying the text before it is known to be usable. "en" and unknown codes
    // both end at the English text, so a misspelt code shows English rather than failing.
    const std::string* t = language == "ru"   ? &p.ru
                           : language == "ar" ? &p.ar
                           : language == "fr" ? &p.fr
                           : language == "pt" ? &p.pt
                           : language == "vi" ? &p.vi
                                              : &p.en;
    // An empty translation gives the English text untouched, which works because English carries
    // real line breaks and no "*".
    return t->empty() ? p.en : translateLanguages::withLineBreaks(*t);
}

// Leaves the label's present text alone, so the caller gives it the English text itself, as the
// start-up scene does with label() just before.
ObjectBuilder& translated(ObjectBuilder& label, const Phrase& p) {
    // The lambda holds p by reference, so p must still exist when it runs. The fixed phrases do; a
    // temporary from day() or pets() lasts only to the end of the caller's full expression.
    label.add<translateLanguages>([&](translateLanguages& t) {
        // The texts go in with their "*" marks still in place, unlike the result of inLanguage().
        t.rus = p.ru;
        // The component's fields are named partly by country: Arabic goes into Oman, Portuguese
        // into Brazil.
        t.Oman = p.ar;
        t.France = p.fr;
        t.Brazil = p.pt;
        t.Vietnam = p.vi;
        t.canvass = false;
    });
    // The same builder comes back, so a call can be chained onto the label.
    return label;
}

}  // namespace pp::scenes
