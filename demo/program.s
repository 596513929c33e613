; The demo ROM's program: shows one of the 50 levels packed in the level data region.
;
; Mapper 0, one 16 KB PRG bank at $C000 (mirrored at $8000), vertical mirroring, so nametables
; $2000 and $2400 lie side by side and hold the 448-pixel-wide level. The ROM's own data fills
; three places of this bank after assembly: the palette, the test level number and the level
; data region; the 40 tiles lie in CHR. The level data's address is loaded by two immediate
; operands at fixed places, so an expanded image whose first PRG bank holds the levels at $8000
; runs once those two bytes say $8000.
;
; Controls: the d-pad scrolls, A shows the next level, B the previous one (both wrap).

PPUCTRL   = $2000
PPUMASK   = $2001
PPUSTATUS = $2002
OAMADDR   = $2003
PPUSCROLL = $2005
PPUADDR   = $2006
PPUDATA   = $2007
OAMDMA    = $4014
JOYPAD1   = $4016
APUFRAME  = $4017
DMCFREQ   = $4010

; NMI on, 8x16 sprites, background tiles from pattern table 1, VRAM address +1 per write.
CTRL_BASE = %10110000
; Background and sprites on, also in the leftmost 8 pixels.
MASK_SHOW = %00011110

BUTTON_A      = %10000000
BUTTON_B      = %01000000
BUTTON_UP     = %00001000
BUTTON_DOWN   = %00000100
BUTTON_LEFT   = %00000010
BUTTON_RIGHT  = %00000001

LEVEL_COUNT  = 50
COLUMNS      = 28
ROWS         = 14
MAX_GROUP    = 7
FIRST_TILE   = $60        ; block k is tiles FIRST_TILE + 4k to FIRST_TILE + 4k + 3
TOP_ROWS     = 2          ; tile rows above the level in the nametable (keeps it 16-pixel aligned)
SCROLL_X_MAX = COLUMNS * 16 - 256
SCROLL_Y_MAX = 15         ; row 0's sprites need a screen line of at least 1
SCROLL_Y_START = 8        ; the level fills NTSC's visible lines 8 to 231
SCROLL_STEP  = 2
STREAM_END   = $FFFA      ; the level data region ends before the vectors (a stream at $8000
                          ; ends long before $C000)

KIND_GROUP  = 8
KIND_SINGLE = 9
GROUP_SPRITE_PALETTE  = 1 ; sprite sub-palettes 4 and 5 are OAM palettes 0 and 1
SINGLE_SPRITE_PALETTE = 0
HIDDEN_Y = $FF

.segment "ZEROPAGE"
streamPtr:  .res 2        ; the stream's current byte
bitIndex:   .res 1        ; its next bit, 0 the most significant
flag:       .res 1
levelBase:  .res 2        ; the level data's first byte
value:      .res 1
count:      .res 1
saveY:      .res 1
rowPtr:     .res 2
cellPtr:    .res 2
column:     .res 1
runLength:  .res 1
runValue:   .res 1
more:       .res 1
entries:    .res 4
frameCount: .res 1
nmiReady:   .res 1        ; main loop to NMI: OAM buffer and scroll are ready
pad:        .res 1
padPressed: .res 1
buttons:    .res 1
rotation:   .res 1
figures:    .res 1
colBase:    .res 1
cellCount:  .res 1
cx:         .res 1
cy:         .res 1
attr:       .res 1
spriteX:    .res 2
spriteY:    .res 1
tile:       .res 1
palette:    .res 1
sprite:     .res 1

.segment "OAM"
oam: .res 256

; What the tests and the benchmark read from the emulator's RAM (fixed addresses).
.segment "STATUS"
drawnCount: .res 1        ; +1 each time a level has been drawn and shown
shownLevel: .res 1        ; level index 0 to 49
scrollX:    .res 2
scrollY:    .res 1

.segment "BSS"
levelStartLo:   .res LEVEL_COUNT
levelStartHi:   .res LEVEL_COUNT
levelStartBits: .res LEVEL_COUNT
groupCount:     .res 1
groupX:         .res MAX_GROUP
groupY:         .res MAX_GROUP
singleX:        .res 1
singleY:        .res 1
cells:          .res COLUMNS * ROWS

; ---------------------------------------------------------------------------------------------
; Regions the editor writes: reserved here, left zero.

.segment "PALETTE"
paletteData: .res 32

.segment "TESTLEVEL"
testLevelNumber: .res 1

.segment "LEVELS"
levelData: .res $FFFA - $EA78

; The two immediate operands of this routine are the level data's address (low byte first);
; the expander sets them to $00 and $80.
.segment "LEVELADDRESS"
LoadLevelAddress:
    lda #<levelData
    sta levelBase
    lda #>levelData
    sta levelBase+1
    rts

; ---------------------------------------------------------------------------------------------
.segment "CODE"

Reset:
    sei
    cld
    ldx #$40
    stx APUFRAME          ; no APU frame interrupt
    ldx #$FF
    txs
    inx
    stx PPUCTRL
    stx PPUMASK
    stx DMCFREQ
    bit PPUSTATUS
@vblank1:
    bit PPUSTATUS
    bpl @vblank1
    lda #0
    tax
@clear:
    sta $0000,x
    sta $0100,x
    sta $0300,x
    sta $0400,x
    sta $0500,x
    sta $0600,x
    sta $0700,x
    dex
    bne @clear
    jsr HideAllSprites

    ; The PPU needs a second frame to warm up: find and decode the level meanwhile.
    jsr LoadLevelAddress
    jsr FindLevels
    lda #SCROLL_Y_START
    sta scrollY
    ; The test level number counts from 1; anything outside 1 to 50 shows level 1.
    ldx testLevelNumber
    dex
    cpx #LEVEL_COUNT
    bcc @known
    ldx #0
@known:
    stx shownLevel
    jsr DecodeLevel
@vblank2:
    bit PPUSTATUS
    bpl @vblank2

    jsr LoadPalette
    jsr DrawLevel
    lda #CTRL_BASE
    sta PPUCTRL
    jsr ShowDrawnLevel

MainLoop:
    jsr WaitFrame
    lda padPressed
    ldx #0
    stx padPressed
    sta buttons
    and #BUTTON_A
    beq @notNext
    ldx shownLevel
    inx
    cpx #LEVEL_COUNT
    bcc @next
    ldx #0
@next:
    stx shownLevel
    jsr ShowLevel
    jmp MainLoop
@notNext:
    lda buttons
    and #BUTTON_B
    beq @notPrevious
    ldx shownLevel
    dex
    bpl @previous
    ldx #LEVEL_COUNT - 1
@previous:
    stx shownLevel
    jsr ShowLevel
    jmp MainLoop
@notPrevious:
    jsr Scroll
    jsr BuildOam
    jmp MainLoop

; Lets the next NMI copy the sprites and set the scroll, and waits for it.
WaitFrame:
    lda #1
    sta nmiReady
@wait:
    lda nmiReady
    bne @wait
    rts

; Waits for the next NMI without letting it touch the PPU.
WaitNmi:
    lda frameCount
@wait:
    cmp frameCount
    beq @wait
    rts

; Reads the pad every frame, also while a level is being drawn, so no press is missed.
Nmi:
    pha
    txa
    pha
    inc frameCount
    jsr ReadPad
    lda nmiReady
    beq @done
    lda #0
    sta OAMADDR
    lda #>oam
    sta OAMDMA
    bit PPUSTATUS
    lda scrollX
    sta PPUSCROLL
    lda scrollY
    sta PPUSCROLL
    lda scrollX+1
    and #1
    ora #CTRL_BASE
    sta PPUCTRL
    lda #0
    sta nmiReady
@done:
    pla
    tax
    pla
Irq:
    rti

; pad: buttons held (A B Select Start Up Down Left Right from bit 7); padPressed: the buttons
; pressed since the main loop last looked.
ReadPad:
    lda pad
    tax
    lda #1
    sta JOYPAD1
    sta pad
    lsr a
    sta JOYPAD1
@bit:
    lda JOYPAD1
    lsr a
    rol pad
    bcc @bit
    txa
    eor #$FF
    and pad
    ora padPressed
    sta padPressed
    rts

Scroll:
    lda pad
    and #BUTTON_RIGHT
    beq @notRight
    lda scrollX
    clc
    adc #SCROLL_STEP
    sta scrollX
    lda scrollX+1
    adc #0
    sta scrollX+1
    cmp #>SCROLL_X_MAX
    bcc @notRight
    lda scrollX
    cmp #<SCROLL_X_MAX
    bcc @notRight
    lda #<SCROLL_X_MAX
    sta scrollX
@notRight:
    lda pad
    and #BUTTON_LEFT
    beq @notLeft
    lda scrollX
    sec
    sbc #SCROLL_STEP
    sta scrollX
    lda scrollX+1
    sbc #0
    sta scrollX+1
    bcs @notLeft
    lda #0
    sta scrollX
    sta scrollX+1
@notLeft:
    lda pad
    and #BUTTON_DOWN
    beq @notDown
    lda scrollY
    cmp #SCROLL_Y_MAX
    bcs @notDown
    inc scrollY
@notDown:
    lda pad
    and #BUTTON_UP
    beq @notUp
    lda scrollY
    beq @notUp
    dec scrollY
@notUp:
    rts

; Decodes level shownLevel and shows it: rendering goes off for one frame while both nametables
; are rewritten.
ShowLevel:
    jsr WaitNmi
    lda #0
    sta PPUMASK
    jsr DecodeLevel
    jsr DrawLevel
ShowDrawnLevel:
    jsr WaitFrame
    lda #MASK_SHOW
    sta PPUMASK
    inc drawnCount
    rts

; With rendering off: the nametables and the sprites of the decoded level.
DrawLevel:
    jsr DrawNametables
    jmp BuildOam

LoadPalette:
    bit PPUSTATUS
    lda #$3F
    sta PPUADDR
    ldx #0
    stx PPUADDR
@copy:
    lda paletteData,x
    sta PPUDATA
    inx
    cpx #32
    bne @copy
    ; $3F10 mirrors $3F00: the sprite palettes' first byte just overwrote the background colour.
    lda #$3F
    sta PPUADDR
    lda #0
    sta PPUADDR
    lda paletteData
    sta PPUDATA
    rts

; ---------------------------------------------------------------------------------------------
; The bit stream: most significant bit first, no alignment. Past STREAM_END it reads zeros.

StartStream:
    lda levelBase
    sta streamPtr
    lda levelBase+1
    sta streamPtr+1
    lda #0
    sta bitIndex
    rts

; One bit in C. Keeps X and Y.
ReadBit:
    sty saveY
    lda streamPtr+1
    cmp #>STREAM_END
    bne @read
    lda streamPtr
    cmp #<STREAM_END
    bcs @end
@read:
    ldy #0
    lda (streamPtr),y
    ldy bitIndex
    and bitMasks,y
    sta flag
    iny
    cpy #8
    bne @same
    ldy #0
    inc streamPtr
    bne @same
    inc streamPtr+1
@same:
    sty bitIndex
    ldy saveY
    lda flag
    cmp #1
    rts
@end:
    ldy saveY
    clc
    rts

; X bits (1 to 8) in A, the first bit the most significant. Keeps Y; X ends 0.
ReadBits:
    lda #0
    sta value
@bit:
    jsr ReadBit
    rol value
    dex
    bne @bit
    lda value
    rts

; Moves A bits (at most 248) on. Keeps Y.
SkipBits:
    clc
    adc bitIndex
    tax
    and #7
    sta bitIndex
    txa
    lsr a
    lsr a
    lsr a
    clc
    adc streamPtr
    sta streamPtr
    bcc @done
    inc streamPtr+1
    bne @done
    ; Ran past $FFFF: stay at the end, where only zeros are read.
    lda #<STREAM_END
    sta streamPtr
    lda #>STREAM_END
    sta streamPtr+1
@done:
    rts

bitMasks:
    .byte $80, $40, $20, $10, $08, $04, $02, $01

; ---------------------------------------------------------------------------------------------
; Levels: nothing marks where one begins, so the start of each is found once by reading over
; the levels before it.

FindLevels:
    jsr StartStream
    lda #0
    sta cx
@level:
    ldx cx
    lda streamPtr
    sta levelStartLo,x
    lda streamPtr+1
    sta levelStartHi,x
    lda bitIndex
    sta levelStartBits,x
    lda #ROWS
    sta cy
@row:
    jsr SkipRow
    dec cy
    bne @row
    jsr SkipSprites
    inc cx
    lda cx
    cmp #LEVEL_COUNT
    bne @level
    rts

; Reads over one row.
SkipRow:
    ldx #2
    jsr ReadBits
    beq @runs
    cmp #2
    beq @sparse
    bcs @mode3
    lda #6 + COLUMNS           ; two-value row: two entries, one bit per column
    jmp SkipBits
@mode3:
    jsr ReadBit
    bcc @four
    lda #3 * COLUMNS           ; raw row
    jmp SkipBits
@four:
    lda #12 + 2 * COLUMNS      ; four-value row
    jmp SkipBits
@runs:
    jsr SkipEntries
    lda #3                     ; the fill kind
    jmp SkipBits
@sparse:
    jmp SkipEntries

; Reads over entries of a 1 flag and 8 bits (a run's length and kind, or a sparse entry's kind
; and column) and the 0 flag after them. Only the flags are looked at: each lies 9 bits, one
; byte and one bit, after the one before.
SkipEntries:
    ldx bitIndex
    lda bitMasks,x
    sta flag
    ldy #0
@entry:
    lda streamPtr+1
    cmp #>STREAM_END
    bne @read
    lda streamPtr
    cmp #<STREAM_END
    bcs @last                  ; only zeros from here on
@read:
    lda (streamPtr),y
    and flag
    beq @last
    inc streamPtr
    bne @bit
    inc streamPtr+1
@bit:
    inc bitIndex
    lsr flag
    bne @entry
    lda #0                     ; past the byte's last bit: the next byte's first
    sta bitIndex
    lda #$80
    sta flag
    inc streamPtr
    bne @entry
    inc streamPtr+1
    jmp @entry
@last:
    lda #1
    jmp SkipBits

; Reads over a sprite section: a count, then 10 bits for each group sprite and the single one.
SkipSprites:
    ldx #3
    jsr ReadBits
    bne @counted
    lda #1                     ; a stored 0 counts as 1
@counted:
    tax
    lda spriteSectionBits,x
    jmp SkipBits

spriteSectionBits:
    .byte 0, 20, 30, 40, 50, 60, 70, 80

DecodeLevel:
    ldx shownLevel
    lda levelStartLo,x
    sta streamPtr
    lda levelStartHi,x
    sta streamPtr+1
    lda levelStartBits,x
    sta bitIndex
    lda #<cells
    sta rowPtr
    lda #>cells
    sta rowPtr+1
    lda #ROWS
    sta cy
@row:
    jsr DecodeRow
    lda rowPtr
    clc
    adc #COLUMNS
    sta rowPtr
    bcc @same
    inc rowPtr+1
@same:
    dec cy
    bne @row
    jmp DecodeSprites

; One row into (rowPtr), columns 0 to 27.
DecodeRow:
    ldx #2
    jsr ReadBits
    bne @notRuns
    jmp RunRow
@notRuns:
    cmp #2
    bne @notSparse
    jmp SparseRow
@notSparse:
    bcc TwoValueRow
    jsr ReadBit
    bcc FourValueRow
    ; Raw row: a 3-bit kind per column.
    ldy #0
@raw:
    ldx #3
    jsr ReadBits
    sta (rowPtr),y
    iny
    cpy #COLUMNS
    bne @raw
    rts

FourValueRow:
    ldy #0
@entry:
    ldx #3
    jsr ReadBits
    sta entries,y
    iny
    cpy #4
    bne @entry
    ldy #0
@column:
    ldx #2
    jsr ReadBits
    tax
    lda entries,x
    sta (rowPtr),y
    iny
    cpy #COLUMNS
    bne @column
    rts

TwoValueRow:
    ldx #3
    jsr ReadBits
    sta entries
    ldx #3
    jsr ReadBits
    sta entries+1
    ldy #0
@column:
    jsr ReadBit
    lda entries
    bcc @store
    lda entries+1
@store:
    sta (rowPtr),y
    iny
    cpy #COLUMNS
    bne @column
    rts

; Runs of a kind, then a fill kind for the rest. A length of 0 means a whole row; what a run
; would put past column 27 is dropped, and the fill kind is read even when the row is full.
RunRow:
    lda #0
    sta column
    jsr ReadBit
    bcc @fill
@entry:
    ldx #5
    jsr ReadBits
    bne @length
    lda #COLUMNS
@length:
    sta runLength
    ldx #3
    jsr ReadBits
    sta runValue
    jsr ReadBit                ; the next entry's flag comes before the run is written
    lda #0
    rol a
    sta more
    ldy column
    ldx runLength
@run:
    cpy #COLUMNS
    bcs @written
    lda runValue
    sta (rowPtr),y
    iny
    dex
    bne @run
@written:
    sty column
    lda more
    bne @entry
@fill:
    ldx #3
    jsr ReadBits
    ldy column
@rest:
    cpy #COLUMNS
    bcs @done
    sta (rowPtr),y
    iny
    bne @rest
@done:
    rts

; All zeros, then entries of a kind and a column; a column past 27 is dropped.
SparseRow:
    lda #0
    ldy #COLUMNS - 1
@clear:
    sta (rowPtr),y
    dey
    bpl @clear
@entry:
    jsr ReadBit
    bcc @done
    ldx #3
    jsr ReadBits
    sta runValue
    ldx #5
    jsr ReadBits
    cmp #COLUMNS
    bcs @entry
    tay
    lda runValue
    sta (rowPtr),y
    jmp @entry
@done:
    rts

DecodeSprites:
    ldx #3
    jsr ReadBits
    bne @counted
    lda #1
@counted:
    sta groupCount
    ldy #0
@group:
    jsr ReadColumn
    sta groupX,y
    jsr ReadRow
    sta groupY,y
    iny
    cpy groupCount
    bne @group
    jsr ReadColumn
    sta singleX
    jsr ReadRow
    sta singleY
    rts

; A 5-bit position, limited to the grid.
ReadColumn:
    ldx #5
    jsr ReadBits
    cmp #COLUMNS
    bcc @on
    lda #COLUMNS - 1
@on:
    rts

ReadRow:
    ldx #5
    jsr ReadBits
    cmp #ROWS
    bcc @on
    lda #ROWS - 1
@on:
    rts

; ---------------------------------------------------------------------------------------------
; Drawing. Cell (x, y) covers nametable tiles (2x, 2y + 2) to (2x + 1, 2y + 3) of the left
; nametable for x below 16, of the right one for the rest; each cell is one attribute quadrant.

DrawNametables:
    lda #$20
    ldx #0
    ldy #16
    jsr DrawNametable
    lda #$24
    ldx #16
    ldy #COLUMNS - 16
    ; fall through

; A: the nametable's address high byte; X: its first level column; Y: how many level columns.
DrawNametable:
    stx colBase
    sty cellCount
    bit PPUSTATUS
    sta PPUADDR
    lda #0
    sta PPUADDR
    ldx #TOP_ROWS * 32
@top:
    sta PPUDATA
    dex
    bne @top
    lda #<cells
    clc
    adc colBase
    sta cellPtr
    lda #>cells
    adc #0
    sta cellPtr+1
    lda #ROWS
    sta cy
@row:
    ldx #0
    jsr DrawTileRow
    ldx #1
    jsr DrawTileRow
    lda cellPtr
    clc
    adc #COLUMNS
    sta cellPtr
    bcc @same
    inc cellPtr+1
@same:
    dec cy
    bne @row

    ; Attribute byte: quadrants top left, top right, bottom left, bottom right from bit 0 up.
    lda #0
    sta cy                     ; quadrant row of the byte's top half; level row = quadrant row - 1
@attrRow:
    lda #0
    sta cx                     ; quadrant column of the byte's left half
@attrByte:
    lda #0
    sta attr
    ldx cx
    inx
    ldy cy
    jsr AddQuadrant            ; bottom right
    ldx cx
    ldy cy
    jsr AddQuadrant            ; bottom left
    ldx cx
    inx
    ldy cy
    dey
    jsr AddQuadrant            ; top right
    ldx cx
    ldy cy
    dey
    jsr AddQuadrant            ; top left
    lda attr
    sta PPUDATA
    inc cx
    inc cx
    lda cx
    cmp #16
    bne @attrByte
    inc cy
    inc cy
    lda cy
    cmp #16
    bne @attrRow
    rts

; One tile row of the cells at cellPtr: X 0 for the blocks' top tiles, 1 for their bottom tiles.
DrawTileRow:
    stx tile
    ldy #0
@cell:
    cpy cellCount
    bcs @pad
    lda (cellPtr),y
    tax
    lda blockTiles,x
    ora tile
    sta PPUDATA
    ora #2                     ; the block's right column
    sta PPUDATA
    iny
    bne @cell
@pad:
    cpy #16
    bcs @done
    lda #0
    sta PPUDATA
    sta PPUDATA
    iny
    bne @pad
@done:
    rts

; attr = attr * 4 + the sub-palette of the cell at column X of this nametable, level row Y
; (0 outside the level).
AddQuadrant:
    lda #0
    cpy #ROWS
    bcs @add
    cpx cellCount
    bcs @add
    txa
    clc
    adc colBase
    clc
    adc cellRowLo,y
    sta rowPtr
    lda cellRowHi,y
    adc #0
    sta rowPtr+1
    ldy #0
    lda (rowPtr),y
    tax
    lda blockPalette,x
@add:
    asl attr
    asl attr
    ora attr
    sta attr
    rts

; Sprites: two 8x16 hardware sprites per figure, the group sprites first, then the single one.
; The order starts one figure later every frame, so that where more than eight hardware sprites
; share a line each figure is left out only on some frames.
BuildOam:
    ldx groupCount
    inx
    stx figures
    inc rotation
    lda rotation
    cmp figures
    bcc @rotated
    lda #0
    sta rotation
@rotated:
    sta sprite
    lda figures
    sta count
    ldx #0
@figure:
    ldy sprite
    cpy groupCount
    bcc @group
    lda singleX
    sta cx
    lda singleY
    sta cy
    lda #FIRST_TILE + 4 * KIND_SINGLE + 1
    sta tile
    lda #SINGLE_SPRITE_PALETTE
    sta palette
    jmp @place
@group:
    lda groupX,y
    sta cx
    lda groupY,y
    sta cy
    lda #FIRST_TILE + 4 * KIND_GROUP + 1     ; +1: 8x16 tiles from pattern table 1
    sta tile
    lda #GROUP_SPRITE_PALETTE
    sta palette
@place:
    ; OAM holds the line above the sprite's first line.
    lda cy
    asl a
    asl a
    asl a
    asl a
    clc
    adc #TOP_ROWS * 8 - 1
    sec
    sbc scrollY
    sta spriteY
    lda #0
    sta spriteX+1
    lda cx
    asl a
    asl a
    asl a
    asl a
    rol spriteX+1
    sec
    sbc scrollX
    sta spriteX
    lda spriteX+1
    sbc scrollX+1
    sta spriteX+1
    jsr PlaceHalf
    lda spriteX
    clc
    adc #8
    sta spriteX
    lda spriteX+1
    adc #0
    sta spriteX+1
    inc tile
    inc tile
    jsr PlaceHalf
    ldy sprite
    iny
    cpy figures
    bcc @nextFigure
    ldy #0
@nextFigure:
    sty sprite
    dec count
    bne @figure
@hide:
    lda #HIDDEN_Y
    sta oam,x
    inx
    inx
    inx
    inx
    bne @hide
    rts

; One hardware sprite at spriteX, spriteY into OAM entry X (hidden when off the screen).
PlaceHalf:
    lda spriteX+1
    bne @hidden
    lda spriteY
    sta oam,x
    lda tile
    sta oam+1,x
    lda palette
    sta oam+2,x
    lda spriteX
    sta oam+3,x
    jmp @next
@hidden:
    lda #HIDDEN_Y
    sta oam,x
@next:
    inx
    inx
    inx
    inx
    rts

HideAllSprites:
    lda #HIDDEN_Y
    ldx #0
@entry:
    sta oam,x
    inx
    bne @entry
    rts

; ---------------------------------------------------------------------------------------------
.segment "RODATA"

blockTiles:
    .repeat 8, k
    .byte FIRST_TILE + 4 * k
    .endrepeat

; The background sub-palette of each tile kind.
blockPalette:
    .byte 1, 1, 1, 2, 2, 1, 2, 3

cellRowLo:
    .repeat ROWS, r
    .byte <(cells + COLUMNS * r)
    .endrepeat
cellRowHi:
    .repeat ROWS, r
    .byte >(cells + COLUMNS * r)
    .endrepeat

.segment "VECTORS"
    .word Nmi, Reset, Irq
