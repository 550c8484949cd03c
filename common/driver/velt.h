// The card's driver library: plain C calls, byte results in the low 8 bits.
// The virtual card (vcard/driver) implements every function; programs link it.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int VELT_HWInit(void);  // non-zero when the card was opened
void VELT_Free(void);
void VELT_I2CWriteDWord(uint8_t device, uint16_t word1, uint16_t word2);  // 0xC2: divider, band word
void VELT_GetTVTunerStatusByte(int reserved, uint8_t* status);            // bit 2 clear = signal
int VELT_GetDecoderStatusByte(int reserved, uint8_t* status);             // bit 6 set = locked
void VELT_Delay(int milliseconds);
void VELT_SetSoundSource(int source);  // 0 mute, 1 FM, 2 external line, 3 TV tuner
void VELT_SetTVSoundMode(int mode);    // 1, 2, 5, 6 or 7
uint8_t VELT_GetTVSoundMode(void);
int VELT_IsTVStereo(void);
void VELT_SetSoundSeparationValue(int value);
void VELT_NICAMInit(void);
void VELT_FMInitial(void);
void VELT_SetFMSoundMode(int mode);
void VELT_SetFMTuning(int reserved, int tenthsMHz, int extra50kHz);
uint8_t VELT_FMStereoLevel(void);  // 0, 1 or 2 while a station is received
int VELT_IsFMStereo(void);
int VELT_IsFMTuned(void);
uint8_t VELT_GetRemoteFlag(int reserved);
void VELT_SetRemoteFlag(uint8_t flags, int mode);  // bit 0 acknowledges a key
int VELT_IsRemoteDataReady(void);
uint8_t VELT_GetRemoteData(void);

#ifdef __cplusplus
}
#endif
