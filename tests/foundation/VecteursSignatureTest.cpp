// Empreintes et signatures contre des vecteurs figés : les mêmes octets doivent donner
// les mêmes verdicts avec la bibliothèque de chaque plateforme. Clés, textes et
// signatures faits une fois par l'outil openssl (ecparam -genkey, pkcs8 -topk8,
// dgst -sha256 -sign).
#include "foundation/Empreinte.h"
#include "foundation/Signature.h"

#include <gtest/gtest.h>

#include <string>

namespace emporteur {
namespace {

// Clé A (P-256), en SEC1 et en PKCS#8, et sa clé publique.
const std::string kPriveeA =
    "-----BEGIN EC PRIVATE KEY-----\n"
    "MHcCAQEEIEGz3vKA+7tR8KOOVT7z6mQcCovBDKXIzHqCXuJlee+MoAoGCCqGSM49\n"
    "AwEHoUQDQgAEimzrkoM6HSC9Uc8iN0ngr/6aHiumNhN825B3Sxa6z0alvlJd28ai\n"
    "5Gvh8TDAopsffTGOK5hhX132FA12ZkRgEA==\n"
    "-----END EC PRIVATE KEY-----\n";
const std::string kPriveeA8 =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgQbPe8oD7u1Hwo45V\n"
    "PvPqZBwKi8EMpcjMeoJe4mV574yhRANCAASKbOuSgzodIL1RzyI3SeCv/poeK6Y2\n"
    "E3zbkHdLFrrPRqW+Ul3bxqLka+HxMMCimx99MY4rmGFfXfYUDXZmRGAQ\n"
    "-----END PRIVATE KEY-----\n";
const std::string kPubliqueA =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEimzrkoM6HSC9Uc8iN0ngr/6aHium\n"
    "NhN825B3Sxa6z0alvlJd28ai5Gvh8TDAopsffTGOK5hhX132FA12ZkRgEA==\n"
    "-----END PUBLIC KEY-----\n";
// Clé B : une autre clé P-256.
const std::string kPubliqueB =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEMbvKxbk8hSGlRPJZrjeeiPX0g6sP\n"
    "0NQLfgt7RTq/W5dZioly9kLR9BMgQ1/0V8bZk/PxN97TRZfjlAVB08lZhQ==\n"
    "-----END PUBLIC KEY-----\n";
// Clé C : P-384, d'une autre courbe ; clé E : Ed25519.
const std::string kPubliqueC =
    "-----BEGIN PUBLIC KEY-----\n"
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEq9VgeMArjaIub7dhRzKe/r24KGtr5XYD\n"
    "px3eurHsHMiEMWEDUhjC3gaVLeSkbPLJOdAHzr+THYj+qQ5MZK/UqgQ8zoZytz2H\n"
    "z9vFVQne/t2JmLX8k5+qDgH9pyrA6I1c\n"
    "-----END PUBLIC KEY-----\n";
const std::string kPriveeC8 =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIG2AgEAMBAGByqGSM49AgEGBSuBBAAiBIGeMIGbAgEBBDCuLBlrpQn1XFrXdMqK\n"
    "gwaFO+WRWSXUcs9/acYeafe0mfx6xzaauUjtOQ5wuRBeLSOhZANiAASr1WB4wCuN\n"
    "oi5vt2FHMp7+vbgoa2vldgOnHd66sewcyIQxYQNSGMLeBpUt5KRs8sk50AfOv5Md\n"
    "iP6pDkxkr9SqBDzOhnK3PYfP28VVCd7+3YmYtfyTn6oOAf2nKsDojVw=\n"
    "-----END PRIVATE KEY-----\n";
const std::string kPubliqueE =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEA1vq/y3N6SnUXkD0Twvd4mgNF4UVTnAaAr6UrYkvrtbU=\n"
    "-----END PUBLIC KEY-----\n";
const std::string kPriveeE =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIEsdr9W3gZCIYbkBCGlFOfU6NhjLhpCIhDKuEaldV6Wh\n"
    "-----END PRIVATE KEY-----\n";

// Le texte signé (UTF-8, avec sa ligne de série) et ses signatures.
const std::string kTexte = "2.1.0.0\n# emporteur serie=3 expire=2099-12-31\n"
                           "cle=\"\xC3\x89" "cran d\xE2\x80\x99" "accueil\"\n";
const char kSigTexteA[] = "304402203abd21fd764faa90811a167fe1d22c52aa1a8060fc279061df4232fe231533e6"
                          "022066dbee95e8641299e9227bece60a0955e5d87c4311c51078860b5b5713c560a3";
// r n'a que 31 octets : l'entier DER le plus court qu'écrit openssl.
const char kSigCourteA[] = "3043021f3f0c29356768739996f4353d6a7c4008251ff723cd62800b803971eb636efd"
                           "02200638654bbfb1fe95b173d08deccf452b93b4105298ee548cf7bbcb56908d5250";
const char kSigVideA[] = "3046022100a01bf398538c9f442814a5c0278252e9210f5d059ca092164a427eb78c7a01"
                         "12022100a5a88c2658cdba6d33d75c9f0e4025ec719248d35920758617fa917922d6f4d8";
const char kSigTexteB[] = "30450221008b32d2a53d8f4450043a2dcf66de409966c2a89e9109717e49d775a05aa093"
                          "6f022027c789fce0408e53804adb72f9ae876b1186df9dfd17034661f602b348ce1d77";
const char kSigTexteC[] = "3066023100f49c20e472b7e857c36bca244f3d988bd75a16540deb1335f01ad7b0069bb0"
                          "45646b8905d993f366912b2240b412d25b0231008e2468b01f4385febd2a29c4d19ed0"
                          "244f9df5ec390060befc627479d63094bbdf96e518bc5d2c143f6d0020f15fa296";

std::string Octets(std::string_view hex) {
    std::string octets;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        octets += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return octets;
}

TEST(VecteursEmpreinte, ValeursConnuesParBlocsQuelconques) {
    const struct {
        std::string texte;
        const char* attendue;
    } cas[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    Empreinte e; // un seul objet : Finir le remet à vide pour le cas suivant
    for (const auto& c : cas) {
        EXPECT_EQ(EnHexadecimal(EmpreinteDe(c.texte)), c.attendue) << c.texte.size();
        // Par morceaux inégaux (1, 63, 4096…), comme la lecture d'un fichier par blocs.
        std::size_t fait = 0, morceau = 1;
        while (fait < c.texte.size()) {
            const std::size_t n = std::min(morceau, c.texte.size() - fait);
            e.Ajouter(c.texte.data() + fait, n);
            fait += n;
            morceau = morceau * 64 + 63;
        }
        e.Ajouter(c.texte.data(), 0);
        EXPECT_EQ(EnHexadecimal(e.Finir()), c.attendue) << c.texte.size();
    }
}

TEST(VecteursSignature, VerdictsParCas) {
    const std::string sigA = Octets(kSigTexteA);
    std::string abimee = sigA;
    abimee[20] ^= 0x01;
    const struct {
        const char* cas;
        std::string cle, message, signature;
        bool valide;
    } cas[] = {
        {"signature d'openssl", kPubliqueA, kTexte, sigA, true},
        {"r de 31 octets", kPubliqueA, kTexte, Octets(kSigCourteA), true},
        {"texte vide", kPubliqueA, "", Octets(kSigVideA), true},
        {"clé B, sa signature", kPubliqueB, kTexte, Octets(kSigTexteB), true},
        {"clé avec fins de ligne CR LF", "\r\n" + std::string("-----BEGIN PUBLIC KEY-----\r\n"
                                                              "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEimzrkoM6HSC9Uc8iN0ngr/6aHium\r\n"
                                                              "NhN825B3Sxa6z0alvlJd28ai5Gvh8TDAopsffTGOK5hhX132FA12ZkRgEA==\r\n"
                                                              "-----END PUBLIC KEY-----\r\n"),
         kTexte, sigA, true},
        {"un octet du texte changé", kPubliqueA, kTexte.substr(0, 10) + "X" + kTexte.substr(11),
         sigA, false},
        {"texte tronqué", kPubliqueA, kTexte.substr(1), sigA, false},
        {"signature d'un autre texte", kPubliqueA, kTexte, Octets(kSigVideA), false},
        {"signature d'une autre clé", kPubliqueA, kTexte, Octets(kSigTexteB), false},
        {"bit de r changé", kPubliqueA, kTexte, abimee, false},
        {"DER tronqué", kPubliqueA, kTexte, sigA.substr(0, sigA.size() - 1), false},
        {"DER suivi d'un octet", kPubliqueA, kTexte, sigA + '\0', false},
        {"DER non canonique (zéro de tête)", kPubliqueA, kTexte,
         Octets(std::string("3045022100") + (kSigTexteA + 8)), false},
        {"étiquette autre que SEQUENCE", kPubliqueA, kTexte, "\x31" + sigA.substr(1), false},
        {"r‖s brut au lieu du DER", kPubliqueA, kTexte,
         Octets(std::string(kSigTexteA + 8, 64) + std::string(kSigTexteA + 76, 64)), false},
        {"signature vide", kPubliqueA, kTexte, "", false},
        {"clé P-384 et sa signature", kPubliqueC, kTexte, Octets(kSigTexteC), false},
        {"clé Ed25519", kPubliqueE, kTexte, sigA, false},
        {"clé privée au lieu de publique", kPriveeA, kTexte, sigA, false},
        {"clé au base64 abîmé", "-----BEGIN PUBLIC KEY-----\nxx\n-----END PUBLIC KEY-----\n",
         kTexte, sigA, false},
        {"clé sans fin", kPubliqueA.substr(0, 90), kTexte, sigA, false},
        {"clé vide", "", kTexte, sigA, false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(SignatureValide(c.cle, c.message, c.signature), c.valide) << c.cas;
}

TEST(VecteursSignature, SeulesLesClesPubliquesP256SontLisibles) {
    const struct {
        const char* cas;
        std::string cle;
        bool lisible;
    } cas[] = {
        {"A", kPubliqueA, true},   {"B", kPubliqueB, true},        {"P-384", kPubliqueC, false},
        {"Ed25519", kPubliqueE, false}, {"privée", kPriveeA8, false}, {"vide", "", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ClePubliqueLisible(c.cle), c.lisible) << c.cas;
}

// La signature est aléatoire : on vérifie sa forme DER et qu'elle se vérifie par la
// clé publique, et par elle seule.
TEST(VecteursSignature, SignerAvecLesDeuxFormesDeCle) {
    for (const std::string& privee : {kPriveeA, kPriveeA8}) {
        std::string sig, erreur;
        ASSERT_TRUE(Signer(privee, kTexte, sig, erreur)) << erreur;
        ASSERT_GE(sig.size(), 8u);
        EXPECT_EQ(static_cast<unsigned char>(sig[0]), 0x30);
        EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(sig[1])) + 2, sig.size());
        EXPECT_TRUE(SignatureValide(kPubliqueA, kTexte, sig));
        EXPECT_FALSE(SignatureValide(kPubliqueB, kTexte, sig));
        EXPECT_FALSE(SignatureValide(kPubliqueA, kTexte + " ", sig));
    }
    const struct {
        const char* cas;
        std::string cle;
    } refus[] = {
        {"P-384", kPriveeC8}, {"Ed25519", kPriveeE}, {"clé publique", kPubliqueA},
        {"vide", ""},         {"PEM abîmé", kPriveeA.substr(0, 60) + "\n-----END EC PRIVATE KEY-----\n"},
    };
    for (const auto& c : refus) {
        std::string sig, erreur;
        EXPECT_FALSE(Signer(c.cle, kTexte, sig, erreur)) << c.cas;
        EXPECT_FALSE(erreur.empty()) << c.cas;
    }
}

} // namespace
} // namespace emporteur
